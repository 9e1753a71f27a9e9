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
// shows the busy cursor: the console is waiting for the router.
//
// The cursor is normal whenever the console waits for the person: before a
// box or dialog shows (ClearBusyCursor), and whenever the entries have
// returned to the level of the innermost wait for the person (a modal
// dialog's loop, marked with PersonWait): a dialog opened from a handler
// runs its loop while that handler is still on the stack, so "the
// outermost entry returned" alone would leave the cursor busy for as long
// as the dialog is open.
#pragma once

#include <functional>
#include <vector>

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

  // Marks a wait for the person (a modal loop, with the dialog's opening
  // step) for the object's lifetime: it clears the busy cursor at once, and
  // again each time an entry begun inside it returns to its level.
  class PersonWait {
   public:
    explicit PersonWait(UiGate& gate);
    ~PersonWait();
    PersonWait(const PersonWait&) = delete;
    PersonWait& operator=(const PersonWait&) = delete;

   private:
    UiGate& gate_;
  };

 private:
  int depth_ = 0;
  bool busyCursor_ = false;
  std::vector<int> personLevels_;  // innermost last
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
