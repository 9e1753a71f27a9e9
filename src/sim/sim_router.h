// SimRouter: the simulated ADSL router, the peer the console talks to in
// tests and in the demo.
//
// It speaks the router's command-line dialogue: a banner and a line ending
// in "password: "; the password followed by "\r\n" (or "\n") gives the
// "> " prompt (a write SNMP community is accepted as the password too), a
// wrong one "Login incorrect\r\npassword: " (three wrong
// ones close the connection). Every command line is echoed byte for byte,
// line end included, then its output follows in lines ending "\r\n", then
// the prompt. Input may arrive in any pieces; a line ends at "\n" (and at a
// CR when the session speaks Telnet, see session.h). Nothing the router
// prints holds ">" except the prompt.
//
// Commands come from a registry of families (command_registry.h); a line
// the router cannot take is answered with a line beginning "ERROR: ", never
// dropped. Lines given as "batch add CMD" are tried as they are queued (a
// line that would fail is refused then and not queued) and run when "batch
// execute" has been answered and the "batch delay N" seconds have passed;
// "batch execute" answers "ERROR: batch line N ..." and "ERROR: batch
// failed", and runs nothing, when a queued line no longer fits the running
// configuration. "restart" drops
// every connection, refuses new ones for restartDownMs, then comes back
// with the saved configuration.
//
// Time is the Clock given at construction: a VirtualClock in tests (time
// then moves only when the console sleeps or waits, see SimNetwork), real
// time in quorvik-router-sim.
//
// Transports (SimNetwork, SimServer) open one session per connection and
// move bytes through OpenSession/Input/TakeOutput. All public members are
// thread-safe (one mutex) except running() and saved(), which hand out
// references for single-threaded tests.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "sim/router_state.h"
#include "sim/sim_options.h"

namespace quorvik::sim {

class AdslLine;

// Bytes the router prints, to be delivered delayMs after the chunk before
// it (or after the input that caused them, for the first one).
struct OutputChunk {
  std::string bytes;
  std::uint32_t delayMs = 0;
};

using SessionId = std::uint64_t;

class SimRouter {
 public:
  // start: the configuration the router boots with when it reads no state
  // file (the factory one unless told otherwise, see router_setups.h). A
  // state file's lines rebuild the configuration from the factory one.
  SimRouter(SimOptions options, Clock& clock, RouterState start = DefaultRouterState());
  ~SimRouter();
  SimRouter(const SimRouter&) = delete;
  SimRouter& operator=(const SimRouter&) = delete;

  SimOptions& options();

  // Every byte received from the console, all sessions, in order (nothing
  // when options().keepReceived is off).
  std::string Received() const;
  void ClearReceived();
  // Received() cut after each "\n" (each piece keeps its line end; an
  // unterminated rest is the last piece).
  std::vector<std::string> ReceivedLines() const;

  // The configurations. The running one is what commands change.
  RouterState& running();
  const RouterState& saved() const;
  // The ADSL line's live state, for tests that need to look at it.
  AdslLine& line();

  // True while restarting: connections are refused.
  bool Refusing() const;

  // --- for transports ---
  // A new session with its banner waiting in TakeOutput; nullopt while
  // refusing.
  std::optional<SessionId> OpenSession();
  // Bytes from the console.
  void Input(SessionId session, std::string_view bytes);
  // What the session printed since the last call.
  std::vector<OutputChunk> TakeOutput(SessionId session);
  // True once the router has closed the session: no more output will come
  // after what TakeOutput hands out.
  bool SessionEnded(SessionId session) const;
  // The console closed its side; the session is forgotten.
  void CloseSession(SessionId session);
  // Runs timed work that is due (the batch queue, the end of a restart).
  // Every member above does this too; a server calls it now and then.
  void Poll();

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace quorvik::sim
