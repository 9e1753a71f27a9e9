// Dialog, Page and Sheet: the object model of the console's windows.
//
// A Dialog owns its Form and its handlers (set on the controls' onClick and
// onChange). A Page is a dialog that lives in the Sheet, with the sheet's
// events: first shown (OnInitDialog), made active (OnSetActive), left
// (OnKillActive), the sheet's OK step (OnOK), its timer (OnTimer). A page
// whose timer only reads the router again (a refresh the person did not ask
// for) says so with TimerIsBackground(): a front end then lets the person
// act meanwhile: input that only changes the form (typing, selecting,
// picking a radio button without a handler) reaches it at once, while an
// action that may talk to the router ends the refresh at once (the
// channel's waits are cut short, CommandChannel::WaitCancelled) and runs as
// soon as OnTimer has returned, never inside it; the refresh then starts
// again. Such an OnTimer shows no
// box and changes nothing it shows when it was cut short. The Sheet
// holds the pages in tab order, switches the active page, runs the window
// menu and closes. Front ends call the On* entry points and read the state;
// nothing here draws.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/form.h"

namespace quorvik {

class Desktop;

// Results of a modal dialog.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;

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
  virtual void OnInitDialog() {}
  // The Escape key. Default: EndDialog(kIdCancel).
  virtual void OnCancelKey() { EndDialog(kIdCancel); }
  // The title-bar close box. Default: as Escape.
  virtual void OnCloseBox() { OnCancelKey(); }
  // The Enter key: clicks the default button when there is one (and it is
  // enabled); otherwise nothing.
  virtual void OnEnterKey();

  // Presses a control as a mouse click would: toggles a check box, selects
  // a radio button, then runs its onClick. Disabled controls ignore it.
  void Click(std::string_view id);

  void EndDialog(int result) {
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
  virtual void OnSetActive() {}
  virtual void OnKillActive() {}
  virtual void OnOK() {}
  virtual void OnTimer() {}
  virtual bool TimerIsBackground() const { return false; }
  bool shown() const { return shown_; }

 private:
  friend class Sheet;
  bool shown_ = false;
  bool readAgain_ = false;  // OnInitDialog again when next made active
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

  // Makes page `index` active: the active page leaves first (OnKillActive);
  // a page shown for the first time gets OnInitDialog; then OnSetActive.
  // The page that is already active stays as it is: nothing runs.
  void SetActivePage(int index);
  // Opens the sheet on its first page (front ends call this once).
  void Start() { SetActivePage(0); }
  // The pages read the router again, as when first shown (after the
  // router's set-up changed under them): the active page at once (it
  // leaves, then OnInitDialog and OnSetActive run), every other page that
  // has been shown once it is next made active (OnInitDialog runs again
  // before its OnSetActive). They stay shown, so Close still runs their OK
  // steps.
  void ReadPagesAgain();

  // The OK/Close button: the active page leaves, then every page that has
  // been shown runs OnOK, in tab order; then the sheet ends. An OK step that
  // calls KeepOpen() (its save failed and the person chose to stay) stops
  // that: no later OK step runs, the page that was active becomes active
  // again (OnSetActive) and the sheet stays open.
  void Close();
  void KeepOpen() { keepOpen_ = true; }
  // The page that was active becomes active again after an OK step kept
  // the sheet open (a sheet may wrap it, to keep that activation quiet).
  virtual void ActivateAfterKeptOpen();
  // The Cancel button (when enabled): the sheet ends without OK steps.
  void Cancel();

  // The window menu: entries the sheet adds, and the command handler.
  const std::vector<MenuEntry>& menu() const { return menu_; }
  virtual void OnSysCommand(unsigned command) { (void)command; }

  // "Changes can no longer be cancelled": OK reads "Close", Cancel disabled.
  void CancelToClose() {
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
