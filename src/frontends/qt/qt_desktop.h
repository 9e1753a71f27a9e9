// QtDesktop: the Desktop of the Qt front end.
//
// Modal dialogs (RunModal) and the sheet (RunSheet) each run a nested
// QEventLoop until their dialog or sheet has ended; message boxes are
// QMessageBoxes with the exact texts and captions (OK; Yes and No), each
// with the icon of its kind, a plain-language line under the terse texts
// (box_explanation.h) and wide enough for its caption. The
// modeless Wait window is a FormWindow without a title bar that takes no
// input, centred over the sheet. Dialogs, the sheet and the Wait window
// first appear where PlaceOnScreen puts them (window_placement.h). Chart
// windows are top-level windows that live until the sheet ends.
//
// The cursor is the busy one only while the console waits for the router:
// never while a box, question or dialog waits for the person (see
// UiGate::PersonWait).
//
// Re-entrancy: every entry into a page or dialog runs through gate(). While
// it is busy, waitHook() (hand it to SystemClock, TcpOptions::waitHook and
// the channel) lets Qt repaint but holds user input; a page timer that
// comes due is marked pending and fires once, after the running entry has
// returned. The timer of a page whose refresh is a background one
// (Page::TimerIsBackground) runs as a background entry: the window takes
// input meanwhile: typing, selecting and picking that only change the form
// are delivered at once, while the first act that may talk to the router
// ends the refresh and runs as soon as it has returned
// (UiGate::RunBackground); a refresh so cut short starts again (its timer
// fires at once) as soon as that act has run, while the page still reads.
// After every entry and at the start of every Desktop call that shows
// something, all widgets are brought up to date from their controls.
//
// A driver (tests, the screenshot tour) can watch windows appear through
// SetShownObserver and find them with the accessors below.
#pragma once

#include <QObject>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "frontends/qt/sheet_window.h"
#include "frontends/qt/ui_gate.h"
#include "ui/desktop.h"

class QEventLoop;
class QTimer;
class QWidget;

namespace quorvik {

class ChartWindow;
class FormRenderer;
class FormWindow;

class QtDesktop : public Desktop {
 public:
  // kRepainted: a dialog's window was brought up to date and painted at its
  // own request (the Wait window's steps).
  // kFileDialog: a QFileDialog, shown just before its loop runs.
  enum class WindowKind {
    kModal,
    kModeless,
    kSheet,
    kMessage,
    kQuestion,
    kChart,
    kRepainted,
    kCommands,
    kFileDialog
  };
  struct Shown {
    WindowKind kind;
    QWidget* window;
    Dialog* dialog = nullptr;      // kModal, kModeless, kRepainted
    Sheet* sheet = nullptr;        // kSheet
    ChartSource* chart = nullptr;  // kChart
  };

  QtDesktop();
  ~QtDesktop() override;

  UiGate& gate() { return gate_; }
  WaitHook& waitHook() { return hook_; }

  void MessageBox(const std::string& text, const std::string& caption) override;
  void MessageBoxWithDetail(const std::string& text, const std::string& caption,
                            const std::string& detail) override;
  bool AskYesNo(const std::string& text, const std::string& caption) override;
  bool ConfirmCommands(const CommandPreview& preview) override;
  int RunModal(Dialog& dialog) override;
  void ShowModeless(Dialog& dialog) override;
  void DestroyModeless(Dialog& dialog) override;
  void Repaint(Dialog& dialog) override;
  void StartTimer(Page& page, std::uint32_t ms) override;
  void StopTimer(Page& page) override;
  void RunSheet(Sheet& sheet) override;
  void ShowChart(ChartSource& source) override;
  // Qt's own file dialog (not the platform's, so that it looks and behaves
  // the same everywhere and a test can answer it), in the suggested name's
  // folder, asking before it replaces a file.
  std::optional<std::string> AskFileName(const std::string& caption, const std::string& suggested,
                                         FileUse use) override;

  // Called once each window is on the screen (a message box: just before
  // its loop runs), and after each Repaint.
  void SetShownObserver(std::function<void(const Shown&)> observer) {
    observer_ = std::move(observer);
  }
  SheetWindow* sheetWindow() const { return sheet_; }
  // Checkable entries every sheet's menu gets after its own (sheet_window.h).
  // The window of a running modal dialog or a shown modeless one.
  FormWindow* WindowOf(const Dialog& dialog) const;
  ChartWindow* ChartWindowOf(const ChartSource& source) const;
  bool TimerSet(const Page& page) const { return timers_.count(&page) != 0; }
  bool TimerPending(const Page& page) const;
  // Fires the page's timer now, as if it had come due (false when none is
  // set, or an entry is running): a background one runs in the background.
  bool FireTimerNow(Page& page);

  // Brings every window's widgets up to date from the controls.
  void SyncAll();

 private:
  struct PageTimer {
    std::unique_ptr<QTimer> timer;
    bool pending = false;
  };
  struct Loop {
    QEventLoop* loop;
    std::function<bool()> done;
  };

  // Shows one box and returns the button pressed.
  int ShowBox(const std::string& text, const std::string& caption, bool question,
              const std::string& detail);
  void AfterEntry();
  void TimerFired(Page& page);
  void RunTimer(Page& page);
  void FirePendingTimers();
  void RunLoopUntil(const std::function<bool()>& done);
  QWidget* TopWindow() const;
  FormRenderer* RendererOf(const Dialog& dialog, QWidget** window) const;
  void Notify(const Shown& shown);

  UiGate gate_;
  QtWaitHook hook_{gate_};
  QObject context_;  // owns queued calls: none outlives the desktop
  std::function<void(const Shown&)> observer_;
  SheetWindow* sheet_ = nullptr;
  std::vector<FormWindow*> modal_;  // innermost last
  std::map<const Dialog*, std::unique_ptr<FormWindow>> modeless_;
  std::map<const ChartSource*, std::unique_ptr<ChartWindow>> charts_;
  std::map<const Page*, PageTimer> timers_;
  std::vector<Loop> loops_;
  bool firePosted_ = false;
};

}  // namespace quorvik
