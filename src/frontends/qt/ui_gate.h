// UiGate: the busy guard that every entry from the window system into a
// page, dialog or sheet passes through (clicks, edits, keys, the close box,
// tab changes, menu commands, page timers).
//
// While an entry runs the gate is busy. The console is single-threaded, so
// "busy" means a handler is on the stack: the wait hook may repaint, but
// user input stays queued and page timers are held (the desktop marks them
// pending and fires them once the gate is idle again). After every entry,
// at any depth, the after-hook runs: the desktop brings every widget up to
// date from its controls and ends the modal loops whose dialog has ended.
//
// QtWaitHook is the platform's WaitHook for this front end: while the gate
// is busy it lets Qt deliver everything except user input (paint events,
// window-system housekeeping, timers, which the desktop then holds), and
// shows the busy cursor: the console is waiting for the router. The cursor
// goes back when the outermost entry returns, or when the console asks the
// person something (ClearBusyCursor before a box or dialog).
#pragma once

#include <functional>

#include "platform/wait_hook.h"

namespace quorvik {

class UiGate {
 public:
  bool busy() const { return depth_ > 0; }
  int depth() const { return depth_; }

  // Runs one entry. A handler must not throw; one that does is a defect,
  // reported and ended here rather than unwound through Qt's event loop.
  void Run(const std::function<void()>& handler);

  void SetAfterHandler(std::function<void()> hook) { after_ = std::move(hook); }

  void ShowBusyCursor();
  void ClearBusyCursor();
  bool busyCursorShown() const { return busyCursor_; }

 private:
  int depth_ = 0;
  bool busyCursor_ = false;
  std::function<void()> after_;
};

class QtWaitHook : public WaitHook {
 public:
  explicit QtWaitHook(UiGate& gate) : gate_(gate) {}
  void DuringWait() override;

 private:
  UiGate& gate_;
};

}  // namespace quorvik
