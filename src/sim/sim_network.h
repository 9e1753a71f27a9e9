// SimNetwork: an in-process Network whose connections reach a SimRouter,
// for fast tests with a VirtualClock.
//
// Connect (any host, any port) succeeds unless refuseConnections is set or
// the router is restarting. Send hands the bytes to the router at once. The
// router's output comes as chunks, each ready at a virtual time; Receive
// returns what is ready (up to size bytes); otherwise, when the next chunk
// is due within timeoutMs, it advances the clock to that time and returns
// it; otherwise it advances the clock by timeoutMs and reports kTimedOut.
// Once the router has closed the session and its output is drained,
// Receive reports kClosed. So virtual time passes only while the console
// sleeps or waits, and tests run in milliseconds.
#pragma once

#include <memory>

#include "platform/clock.h"
#include "platform/connection.h"
#include "sim/sim_router.h"

namespace quorvik::sim {

class SimNetwork : public quorvik::Network {
 public:
  // The router must run on the same clock; both outlive the connections.
  SimNetwork(SimRouter& router, VirtualClock& clock) : router_(router), clock_(clock) {}

  // Like a router that is not listening: every Connect fails.
  bool refuseConnections = false;

  std::unique_ptr<Connection> CreateConnection() override;

 private:
  SimRouter& router_;
  VirtualClock& clock_;
};

}  // namespace quorvik::sim
