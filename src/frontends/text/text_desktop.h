// TextDesktop: the Desktop of quorvik-cli's script runner and interactive
// prompt. Everything a person would see is printed as one record per line
// (ui/records.h); everything a person would do comes from script commands.
//
// Modal dialogs and the sheet each run a loop that takes commands until the
// window ends; commands go to the innermost open window (a modal dialog, or
// the sheet's active page). A notice form is printed as one record and
// returns kOk at once. Yes/No questions take the answers queued by
// `answer`; with none queued the question is printed and the program ends
// with status 4 (the interactive prompt asks for the answer instead). File
// dialogs take the paths queued by `answer file PATH`.
//
// A script error (unknown command or control, or a command the control
// cannot take) is reported as "error line N: ..." on the error stream and
// ends the program with status 2; the interactive prompt reports it and
// goes on. When the input ends (or on `quit`) every open dialog ends with
// kCancel, and the sheet ends without its OK steps, so nothing is saved;
// dialogs opened after that end at once, without their opening step, and
// questions without a queued answer are answered No.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>

#include "frontends/text/script_reader.h"
#include "ui/desktop.h"
#include "ui/dialog.h"
#include "ui/record.h"

namespace quorvik {

class TextDesktop : public Desktop {
 public:
  static constexpr int kScriptErrorStatus = 2;
  static constexpr int kUnansweredStatus = 4;

  // Ends the program with the status; it must not return (tests throw).
  using ExitFunction = std::function<void(int status)>;

  TextDesktop(ScriptReader& reader, std::ostream& out, std::ostream& err, ExitFunction exit);

  // Records in text (the default) or JSON (ui/record.h).
  void SetRecordFormat(RecordFormat format) { format_ = format; }

  // True once the input has ended or `quit` was given.
  bool finished() const { return finished_; }

  // Reads a line from the person without showing it; nullopt when it cannot.
  using HiddenInput = std::function<std::optional<std::string>(const std::string& prompt)>;
  // With hidden input (the interactive prompt on a terminal), `set CONTROL`
  // without a text on a masked edit asks for the text with echo off, so a
  // password never shows on the screen.
  void SetHiddenInput(HiddenInput input) { hiddenInput_ = std::move(input); }

  void MessageBox(const std::string& text, const std::string& caption) override;
  bool AskYesNo(const std::string& text, const std::string& caption) override;
  // Prints the preview's records at once, then takes `click Send` or
  // `click Cancel`; a dry run's preview, or one shown after the input has
  // ended, is cancelled at once.
  bool ConfirmCommands(const CommandPreview& preview) override;
  int RunModal(Dialog& dialog) override;
  void ShowModeless(Dialog& dialog) override;
  void DestroyModeless(Dialog& dialog) override;
  void Repaint(Dialog& dialog) override;
  void StartTimer(Page& page, std::uint32_t ms) override;
  void StopTimer(Page& page) override;
  void RunSheet(Sheet& sheet) override;
  void ShowChart(ChartSource& source) override;
  // Prints an "added" record.
  void RowAdded(const std::string& page, const std::vector<std::string>& columns,
                const std::vector<std::string>& cells) override;
  // Takes the path queued by `answer file PATH`; the interactive prompt
  // asks for one instead (the end of the input cancels); a script without
  // one cancels (the record says so by its missing " -> PATH").
  std::optional<std::string> AskFileName(const std::string& caption, const std::string& suggested,
                                         FileUse use) override;

  // The commands, as `help` prints them.
  static const char* HelpText();

 private:
  // The window commands go to: a modal dialog, or the sheet's active page.
  struct Target {
    Dialog& window;
    Sheet* sheet = nullptr;
  };

  // Takes commands for the target until done() or the input ends.
  template <class Done>
  void RunCommands(Target target, Done done);
  void Execute(const ScriptLine& line, Target target);
  void ExecuteSet(const ScriptLine& line, Form& form);
  std::string ReadHiddenText(const Control& control);
  void ExecuteSelect(const ScriptLine& line, Form& form);
  void ExecuteSheetCommand(const ScriptLine& line, Sheet& sheet);
  std::optional<bool> ReadAnswerAtPrompt();

  void Print(const Record& record);
  void ReportError(int lineNumber, const std::string& message);
  [[noreturn]] void Exit(int status);

  ScriptReader& reader_;
  std::ostream& out_;
  std::ostream& err_;
  ExitFunction exit_;
  HiddenInput hiddenInput_;
  std::deque<bool> answers_;
  std::deque<std::string> fileAnswers_;
  std::map<const Page*, std::uint32_t> timers_;
  const Dialog* modeless_ = nullptr;
  bool finished_ = false;
  RecordFormat format_ = RecordFormat::kText;
};

}  // namespace quorvik
