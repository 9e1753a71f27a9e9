// Dialog, Page and Sheet: the object model of the console's windows.
//
// A Dialog owns its Form and its handlers (set on the controls' onClick and
// onChange); it runs Opened() before it is first shown and ends with
// Close(result). A Page is a dialog that lives in the Sheet, with the
// sheet's events: Opened() before it is first shown (and again when the
// sheet reads its pages again), Shown() each time it becomes the page shown,
// Leaving() before another page is shown or the sheet closes, Closing() when
// the sheet closes by its OK/Close button (the page's OK step), TimerTick()
// when its timer fires. A page
// whose timer only reads the router again (a refresh the person did not ask
// for) says so with TimerIsBackground(): a front end then lets the person
// act meanwhile: input that only changes the form (typing, selecting,
// picking a radio button without a handler) reaches it at once, while an
// action that may talk to the router ends the refresh at once (the
// channel's waits are cut short, CommandChannel::WaitCancelled) and runs as
// soon as TimerTick has returned, never inside it; the refresh then starts
// again. Such a TimerTick shows no
// box and changes nothing it shows when it was cut short. The Sheet
// holds the pages in tab order, switches the active page, runs the window
// menu and closes. Front ends call the entry points (EscapePressed,
// Click, RunMenuCommand, ...) and read the state; nothing here draws.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/form.h"

namespace quorvik {

class Desktop;

// Results of a modal dialog.
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;

class Dialog {
 public:
  Dialog(Desktop& desktop, Form form) : desktop_(desktop), form_(std::move(form)) {}
  virtual ~Dialog() = default;
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  Form& form() { return form_; }
  const Form& form() const { return form_; }
  Desktop& desktop() { return desktop_; }

  // Runs once before the dialog is first shown.
  virtual void Opened() {}
  // The Escape key. Default: Close(kCancel).
  virtual void EscapePressed() { Close(kCancel); }
  // The title-bar close box. Default: as Escape.
  virtual void CloseBoxClicked() { EscapePressed(); }
  // The Enter key: clicks the default button when there is one (and it is
  // enabled); otherwise nothing.
  virtual void EnterPressed();

  // Presses a control as a mouse click would: toggles a check box, selects
  // a radio button, then runs its onClick. Disabled controls ignore it.
  void Click(std::string_view id);

  void Close(int result) {
    ended_ = true;
    result_ = result;
  }
  bool ended() const { return ended_; }
  int result() const { return result_; }
  // Lets a front end show the same dialog object again.
  void ResetEnded() { ended_ = false; }

 private:
  Desktop& desktop_;
  Form form_;
  bool ended_ = false;
  int result_ = 0;
};

class Page : public Dialog {
 public:
  using Dialog::Dialog;
  // Each time the page becomes the one shown (after Opened when it is new).
  virtual void Shown() {}
  // Before another page is shown, or the sheet closes.
  virtual void Leaving() {}
  // The sheet closes by its OK/Close button: the page's OK step (Cancel
  // does not run it).
  virtual void Closing() {}
  // The page's timer fired (Desktop::StartTimer).
  virtual void TimerTick() {}
  virtual bool TimerIsBackground() const { return false; }
  // Opened has run at least once.
  bool opened() const { return opened_; }

 private:
  friend class Sheet;
  bool opened_ = false;
  bool readAgain_ = false;  // Opened again when next made active
};

struct MenuEntry {
  std::string text;  // empty: a separator
  unsigned command = 0;
  bool checkable = false;  // an on/off setting: the front end shows its check mark
  bool checked = false;
};

class Sheet {
 public:
  Sheet(Desktop& desktop, std::string caption) : desktop_(desktop), caption_(std::move(caption)) {}
  virtual ~Sheet() = default;
  Sheet(const Sheet&) = delete;
  Sheet& operator=(const Sheet&) = delete;

  Desktop& desktop() { return desktop_; }
  const std::string& caption() const { return caption_; }
  const std::vector<Page*>& pages() const { return pages_; }
  int activeIndex() const { return active_; }
  Page* activePage() { return active_ < 0 ? nullptr : pages_[active_]; }

  // Makes page `index` active: the active page leaves first (Leaving);
  // a page shown for the first time gets Opened; then Shown.
  // The page that is already active stays as it is: nothing runs.
  void SetActivePage(int index);
  // Opens the sheet on its first page (front ends call this once).
  void Start() { SetActivePage(0); }
  // The pages read the router again, as when first shown (after the
  // router's set-up changed under them): the active page at once (it
  // leaves, then Opened and Shown run), every other page that
  // has been shown once it is next made active (Opened runs again
  // before its Shown). They stay shown, so Close still runs their OK
  // steps.
  void ReadPagesAgain();

  // The OK/Close button: the active page leaves, then every page that has
  // been shown runs Closing, in tab order; then the sheet ends. An OK step that
  // calls KeepOpen() (its save failed and the person chose to stay) stops
  // that: no later OK step runs, the page that was active becomes active
  // again (Shown) and the sheet stays open.
  void Close();
  void KeepOpen() { keepOpen_ = true; }
  // The page that was active becomes active again after an OK step kept
  // the sheet open (a sheet may wrap it, to keep that activation quiet).
  virtual void ActivateAfterKeptOpen();
  // The Cancel button (when enabled): the sheet ends without OK steps.
  void Cancel();

  // The window menu: entries the sheet adds, and the command handler (a
  // front end passes the chosen entry's command number).
  const std::vector<MenuEntry>& menu() const { return menu_; }
  virtual void RunMenuCommand(unsigned command) { (void)command; }

  // "Changes can no longer be cancelled": OK reads "Close", Cancel disabled.
  void NoLongerCancellable() {
    okText_ = "Close";
    cancelEnabled_ = false;
  }
  const std::string& okText() const { return okText_; }
  bool cancelEnabled() const { return cancelEnabled_; }

  void End() { ended_ = true; }
  bool ended() const { return ended_; }

 protected:
  void AddPage(Page& page) { pages_.push_back(&page); }
  void AddMenuEntry(std::string text, unsigned command) {
    menu_.push_back({std::move(text), command});
  }
  void AddCheckableMenuEntry(std::string text, unsigned command, bool checked) {
    menu_.push_back({std::move(text), command, true, checked});
  }
  // Sets the check mark of the checkable entry for `command`.
  void SetMenuChecked(unsigned command, bool checked) {
    for (MenuEntry& entry : menu_) {
      if (entry.checkable && entry.command == command) entry.checked = checked;
    }
  }

 private:
  Desktop& desktop_;
  std::string caption_;
  std::vector<Page*> pages_;
  std::vector<MenuEntry> menu_;
  int active_ = -1;
  std::string okText_ = "OK";
  bool cancelEnabled_ = true;
  bool ended_ = false;
  bool keepOpen_ = false;
};

}  // namespace quorvik
