// WaitHook: what a front end runs while the console waits on the router.
//
// The console is single-threaded: a sleep or a receive blocks the only
// thread. The platform's real clock and connection call DuringWait() every
// few milliseconds while they wait, so the Qt front end can repaint (and only
// repaint: user input and page timers are held until the operation returns;
// during a background refresh the person's input is taken and held by the
// front end instead, and asks for the wait to end, as below).
//
// A wait may also be asked to end early. While CancelRequested() holds (the
// person acted during a refresh they did not ask for), a sleep of
// SystemClock or HookedClock returns at once, a receive of TcpConnection
// returns as timed out, and the channel ends its exchange (see
// CommandChannel::WaitCancelled). Connects and sends are never cut short: a
// line goes out whole or not at all.
#pragma once

namespace quorvik {

class WaitHook {
 public:
  virtual ~WaitHook() = default;
  virtual void DuringWait() = 0;
  virtual bool CancelRequested() const { return false; }
};

// How long the platform waits at most between two DuringWait() calls.
inline constexpr unsigned kWaitSliceMs = 15;

}  // namespace quorvik
