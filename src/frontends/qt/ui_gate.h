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
// window-system housekeeping, timers, which the desktop then holds).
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

 private:
  int depth_ = 0;
  std::function<void()> after_;
};

class QtWaitHook : public WaitHook {
 public:
  explicit QtWaitHook(const UiGate& gate) : gate_(gate) {}
  void DuringWait() override;

 private:
  const UiGate& gate_;
};

}  // namespace quorvik
