// RecordingDesktop: a Desktop for tests that answers every call at once and
// appends one record per event to `log`, in the text front end's formats:
//   box <caption>: <text>          a message box (OK)
//   ask <caption>: <text> -> yes   a Yes/No question and its answer
//   ask <caption>: <text>          a question with no queued answer (answered No)
//   dialog Commands to Send, command <line>..., note <text>..., click Send|Cancel
//                                  the preview of a change and its answer
//   dialog <caption> / end <caption>   a modal dialog opening and closing
//   notice <caption>: <line> | ... a notice form (fixed texts and one OK)
//   wait <message> / wait closed <pos>/<max>   the modeless Wait window
//   sheet <caption>                the sheet being shown
//   chart <title>                  a chart window
//   file <caption>: <suggested> -> <path>   a file dialog and the file chosen
//   file <caption>: <suggested>    a file dialog with no queued name (cancelled)
//
// Modal dialogs: Opened runs, then the handler registered for the
// form's name (OnModal). A dialog the handler left open, or one without a
// handler, is closed as a person would: a notice with its OK button, any
// other dialog with its close box (and, if that does nothing, its default
// button, and, failing that, Close(kCancel)).
//
// The sheet: RunSheet starts it, runs `sheetScript` and then closes it with
// Close() unless it has ended. Page timers are kept, not run: FireTimer()
// fires one on demand.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ui/desktop.h"
#include "ui/dialog.h"

namespace quorvik {

class RecordingDesktop : public Desktop {
 public:
  // --- what happened ---
  std::vector<std::string> log;
  int repaints = 0;  // every Repaint call, shown dialog or not
  // The detail of each box shown with one (MessageBoxWithDetail); the box
  // itself is in `log` as any other.
  std::vector<std::string> details;
  // Timer events in order: "set <page caption> <ms>", "kill <page caption>".
  std::vector<std::string> timerLog;

  // --- how to answer ---
  std::deque<bool> answers;           // Yes/No answers, taken from the front
  std::deque<std::string> fileNames;  // the files the file dialogs choose
  // "Commands to Send" answers (true: Send), taken from the front; with
  // none queued the preview is cancelled.
  std::deque<bool> previewAnswers;
  std::function<void(Sheet&)> sheetScript;
  void OnModal(std::string formName, std::function<void(Dialog&)> handler);

  // --- timers ---
  // The period of the page's timer; 0 when none is set.
  std::uint32_t TimerMs(const Page& page) const;
  // Fires the timer of the running sheet's active page, or (outside a
  // sheet) of the one page whose timer is set. False when no timer fired.
  bool FireTimer();
  bool FireTimer(Page& page);

  // --- state ---
  Dialog* modeless() const { return modeless_; }
  Sheet* runningSheet() const { return sheet_; }
  int sheetsRun() const { return sheetsRun_; }

  // Desktop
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
  std::optional<std::string> AskFileName(const std::string& caption, const std::string& suggested,
                                         FileUse use) override;

 private:
  std::map<std::string, std::function<void(Dialog&)>, std::less<>> handlers_;
  struct Timer {
    Page* page;
    std::uint32_t ms;
  };
  std::map<const Page*, Timer> timers_;
  Dialog* modeless_ = nullptr;
  Sheet* sheet_ = nullptr;
  int sheetsRun_ = 0;
};

}  // namespace quorvik
