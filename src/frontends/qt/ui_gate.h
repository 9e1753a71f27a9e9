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
// A background entry (RunBackground: a page's refresh the person did not
// ask for, Page::TimerIsBackground) is the exception. While it is the
// innermost entry that waits, the window takes the person's input: every
// click, key, wheel turn, shortcut and close request that reaches any
// window is held (not delivered), asks the running waits to end
// (cancelRequested(), which the wait hook passes on to the platform and the
// channel), and is delivered in order, through Qt's own dispatch, once the
// background handler has returned: never nested inside it. The exception
// is input that does not need the router: keys typed into a widget (or
// inside one) marked with kLocalInputProperty (no Enter, Escape, nor a key
// with Ctrl, Alt or Meta), and the mouse and wheel on one (a box, a list,
// a radio button or check box that runs no handler): it is delivered at
// once and does not end the refresh. RunBackground says whether the
// refresh was asked to end, so that the desktop can start it again as soon
// as the held input has run. Pointer moves,
// painting and the rest pass as usual. The busy cursor is not shown. A wait
// for the person opened inside a background entry (a box) takes input as
// any other does.
//
// QtWaitHook is the platform's WaitHook for this front end: while the gate
// is busy it lets Qt deliver everything except user input (paint events,
// window-system housekeeping, timers, which the desktop then holds), and
// shows the busy cursor: the console is waiting for the router. During a
// background entry it lets user input through to the gate's hold instead,
// and shows no busy cursor.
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
#include <memory>
#include <vector>

#include "platform/wait_hook.h"

namespace quorvik {

class UiGate {
 public:
  UiGate();
  ~UiGate();
  UiGate(const UiGate&) = delete;
  UiGate& operator=(const UiGate&) = delete;

  bool busy() const { return depth_ > 0; }
  int depth() const { return depth_; }

  // Runs one entry. A handler must not throw; one that does is a defect,
  // reported and ended here rather than unwound through Qt's event loop.
  void Run(const std::function<void()>& handler);
  // Runs one background entry (see above), then delivers the input held
  // meanwhile. True when the person's input asked it to end.
  bool RunBackground(const std::function<void()>& handler);

  // The widget property (bool) that marks a widget whose input changes the
  // form alone (see above).
  static constexpr char kLocalInputProperty[] = "quorvikLocalInput";
  // True while a background entry is the innermost entry that waits.
  bool inBackground() const { return !marks_.empty() && marks_.back().background; }
  // True once the person's input came during the running background entry
  // (and while no wait for the person is open inside it).
  bool cancelRequested() const { return cancel_ && inBackground(); }

  void SetAfterHandler(std::function<void()> hook) { after_ = std::move(hook); }

  void ShowBusyCursor();
  void ClearBusyCursor();
  bool busyCursorShown() const { return busyCursor_; }

  // Marks a wait for the person (a modal loop, a box, with the dialog's
  // opening step) for the object's lifetime: it clears the busy cursor at
  // once, and again each time an entry begun inside it returns to its
  // level; inside a background entry it lets the person's input through.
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
  class InputHold;
  struct Mark {
    int depth;
    bool background;
  };
  int PersonLevel() const;

  int depth_ = 0;
  bool busyCursor_ = false;
  bool cancel_ = false;
  std::vector<Mark> marks_;  // waits for the person and background entries, innermost last
  std::unique_ptr<InputHold> hold_;
  std::function<void()> after_;
};

class QtWaitHook : public WaitHook {
 public:
  explicit QtWaitHook(UiGate& gate) : gate_(gate) {}
  void DuringWait() override;
  bool CancelRequested() const override { return gate_.cancelRequested(); }

 private:
  UiGate& gate_;
};

}  // namespace quorvik
