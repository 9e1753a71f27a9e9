// SimServer: serves a SimRouter over TCP, for quorvik-router-sim, the
// end-to-end tests and the demo.
//
// One thread accepts, one thread per connection moves bytes; the router
// model itself is under its own mutex. Output chunks are paced in real time
// (their delays are real sleeps). While the router restarts the server stops
// listening, so connections are refused, and listens again on the same port
// when it is back.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "sim/sim_router.h"

namespace quorvik::sim {

class SimServer {
 public:
  explicit SimServer(SimRouter& router);
  ~SimServer();  // stops
  SimServer(const SimServer&) = delete;
  SimServer& operator=(const SimServer&) = delete;

  // Binds and listens on host (a dotted quad) and port; port 0 picks a free
  // port. False when that fails.
  bool Listen(const std::string& host, std::uint16_t port);
  std::uint16_t port() const;

  // Starts the background threads; Stop closes every connection and joins.
  void Start();
  void Stop();

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace quorvik::sim
