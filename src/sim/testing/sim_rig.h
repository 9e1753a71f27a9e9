// SimRig: the simulated router on a virtual clock and the in-process
// network that reaches it, behind a FaultyNetwork, for the console's tests
// that run a page or the application against the router itself.
#pragma once

#include "platform/clock.h"
#include "platform/testing/faulty_network.h"
#include "sim/sim_network.h"
#include "sim/sim_options.h"
#include "sim/sim_router.h"

namespace quorvik::testing {

inline sim::SimOptions RouterOptions() {
  sim::SimOptions options;
  options.password = "admin";
  options.firmwareVersion = "4.1.7";
  return options;
}

// The simulated router and the network that reaches it.
struct SimRig {
  VirtualClock clock;
  sim::SimRouter router{RouterOptions(), clock};
  sim::SimNetwork simNetwork{router, clock};
  FaultyNetwork network{simNetwork};
};

}  // namespace quorvik::testing
