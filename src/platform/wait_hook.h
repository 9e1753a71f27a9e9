// WaitHook: what a front end runs while the console waits on the router.
//
// The console is single-threaded: a sleep or a receive blocks the only
// thread. The platform's real clock and connection call DuringWait() every
// few milliseconds while they wait, so the Qt front end can repaint (and only
// repaint: user input and page timers are held until the operation returns).
#pragma once

namespace quorvik {

class WaitHook {
 public:
  virtual ~WaitHook() = default;
  virtual void DuringWait() = 0;
};

// How long the platform waits at most between two DuringWait() calls.
inline constexpr unsigned kWaitSliceMs = 15;

}  // namespace quorvik
