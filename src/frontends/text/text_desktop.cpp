#include "frontends/text/text_desktop.h"

#include <charconv>
#include <cstdlib>

#include "frontends/text/control_actions.h"
#include "platform/escape.h"
#include "ui/chart.h"
#include "ui/records.h"

namespace quorvik {
namespace {

template <class Number>
std::optional<Number> ParseNumber(const std::string& word) {
  Number value{};
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

// An entry's text as the menu shows it: without the '&' that marks its key.
std::string MenuText(const MenuEntry& entry) {
  std::string text;
  for (std::size_t i = 0; i < entry.text.size(); ++i) {
    if (entry.text[i] == '&' && i + 1 < entry.text.size()) ++i;
    text += entry.text[i];
  }
  return text;
}

// The sheet's menu entries, as help lists them: "menu N" and "menu TEXT".
std::string MenuHelp(const Sheet& sheet) {
  std::string text = "The sheet's menu entries (menu N or menu \"TEXT\"):\n";
  for (const MenuEntry& entry : sheet.menu()) {
    if (entry.text.empty()) continue;
    std::string number = std::to_string(entry.command);
    text += "  " + number + std::string(number.size() < 5 ? 5 - number.size() : 1, ' ') + "\"" +
            MenuText(entry) + "\"\n";
  }
  return text;
}

std::optional<bool> ParseAnswer(const std::string& word) {
  if (word == "yes") return true;
  if (word == "no") return false;
  return std::nullopt;
}

void RequireWords(const ScriptLine& line, std::size_t least, std::size_t most, const char* usage) {
  if (line.words.size() < least || line.words.size() > most) {
    throw ScriptError(std::string("usage: ") + usage);
  }
}

}  // namespace

TextDesktop::TextDesktop(ScriptReader& reader, std::ostream& out, std::ostream& err,
                         ExitFunction exit)
    : reader_(reader), out_(out), err_(err), exit_(std::move(exit)) {}

const char* TextDesktop::HelpText() {
  return "Commands (one per line; \"double quotes\" around a word with spaces; # starts a "
         "comment):\n"
         "  set CONTROL TEXT        type TEXT into an edit box, replacing its text\n"
         "  set CONTROL N TEXT      type TEXT into box N (1 to 4) of an address\n"
         "  set CONTROL A.B.C.D     fill all four boxes of an address\n"
         "  set CONTROL             (at the prompt) type into a masked box without echo\n"
         "  click CONTROL           press a button, toggle a check box, select a radio button\n"
         "  select CONTROL ROW...   select rows of a list (from 0); no ROW clears the selection\n"
         "  answer yes|no           queue the answer to the next Yes/No question\n"
         "  answer file PATH        queue the file the next file dialog chooses\n"
         "  page CAPTION            make that page of the sheet the active one\n"
         "  tick                    fire the active page's timer once\n"
         "  menu N                  send window-menu command N to the sheet (16 About, 32 "
         "defaults,\n"
         "                          48 Save Snapshot, 80 Discard Unsaved Changes)\n"
         "  menu TEXT               the same for the entry of that text (menu \"About...\");\n"
         "                          help in the sheet lists every entry with both\n"
         "  close                   close the active dialog (its close box) or the sheet (Close)\n"
         "  show                    print the active dialog or page\n"
         "  help                    print this list\n"
         "  quit                    end: open dialogs are cancelled, the sheet ends unsaved\n"
         "CONTROL is a control's id, its label as the form shows it, or GROUP/LABEL.\n";
}

void TextDesktop::Print(const Record& record) {
  out_ << record.Render(format_) << '\n' << std::flush;
}

void TextDesktop::Exit(int status) {
  out_.flush();
  err_.flush();
  exit_(status);
  std::exit(status);
}

void TextDesktop::ReportError(int lineNumber, const std::string& message) {
  out_.flush();
  // Escaped as the records are: a script's words may hold any byte.
  err_ << "error line " << lineNumber << ": " << EscapeBytes(message) << '\n' << std::flush;
  if (!reader_.interactive()) Exit(kScriptErrorStatus);
}

void TextDesktop::MessageBox(const std::string& text, const std::string& caption) {
  Print(records::Box(caption, text));
}

bool TextDesktop::AskYesNo(const std::string& text, const std::string& caption) {
  if (!answers_.empty()) {
    const bool yes = answers_.front();
    answers_.pop_front();
    Print(records::Ask(caption, text, yes));
    return yes;
  }
  if (finished_) {
    Print(records::Ask(caption, text, false));
    return false;
  }
  Print(records::Ask(caption, text, std::nullopt));
  if (reader_.interactive()) {
    if (std::optional<bool> answer = ReadAnswerAtPrompt()) return *answer;
  }
  Exit(kUnansweredStatus);
}

bool TextDesktop::ConfirmCommands(const CommandPreview& preview) {
  for (const Record& record : records::Preview(preview)) Print(record);
  if (preview.dryRun || finished_) {
    Print(records::Click("Cancel"));
    return false;
  }
  while (std::optional<ScriptLine> line = reader_.Next("send or cancel> ")) {
    const auto& words = line->words;
    if (words.size() == 2 && words[0] == "click" && (words[1] == "Send" || words[1] == "Cancel")) {
      return words[1] == "Send";
    }
    ReportError(line->number,
                "answer the Commands to Send dialog first: click Send or click Cancel");
  }
  finished_ = true;
  return false;
}

std::optional<std::string> TextDesktop::AskFileName(const std::string& caption,
                                                    const std::string& suggested, FileUse use) {
  (void)use;  // the name typed is used as it is; opening it says what is wrong
  std::optional<std::string> chosen;
  if (!fileAnswers_.empty()) {
    chosen = fileAnswers_.front();
    fileAnswers_.pop_front();
  } else if (!finished_ && reader_.interactive()) {
    Print(records::File(caption, suggested, std::nullopt));
    if (std::optional<ScriptLine> line = reader_.Next("file name> ")) {
      if (!line->words.empty()) chosen = line->words[0];
    }
    if (!chosen) return std::nullopt;
  }
  Print(records::File(caption, suggested, chosen));
  return chosen;
}

std::optional<bool> TextDesktop::ReadAnswerAtPrompt() {
  while (std::optional<ScriptLine> line = reader_.Next("yes or no> ")) {
    const auto& words = line->words;
    std::optional<bool> answer;
    if (words.size() == 1) answer = ParseAnswer(words[0]);
    if (words.size() == 2 && words[0] == "answer") answer = ParseAnswer(words[1]);
    if (answer) return answer;
    ReportError(line->number, "answer the question first: yes or no");
  }
  return std::nullopt;
}

int TextDesktop::RunModal(Dialog& dialog) {
  Form& form = dialog.form();
  if (form.notice()) {
    Print(records::Notice(form));
    dialog.Close(kOk);
    return kOk;
  }
  dialog.ResetEnded();
  Print(records::DialogOpened(form));
  if (!finished_) dialog.Opened();
  RunCommands(Target{dialog}, [&] { return dialog.ended(); });
  if (!dialog.ended()) dialog.Close(kCancel);
  Print(records::DialogEnded(form));
  return dialog.result();
}

void TextDesktop::ShowModeless(Dialog& dialog) {
  modeless_ = &dialog;
  Print(records::Wait(dialog.form()));
}

void TextDesktop::DestroyModeless(Dialog& dialog) {
  if (modeless_ != &dialog) return;
  modeless_ = nullptr;
  Print(records::WaitClosed(dialog.form()));
}

void TextDesktop::Repaint(Dialog& dialog) {
  (void)dialog;
}

void TextDesktop::StartTimer(Page& page, std::uint32_t ms) {
  timers_[&page] = ms;
}

void TextDesktop::StopTimer(Page& page) {
  timers_.erase(&page);
}

void TextDesktop::RunSheet(Sheet& sheet) {
  if (!finished_ && !sheet.pages().empty()) {
    sheet.Start();
    RunCommands(Target{*sheet.activePage(), &sheet}, [&] { return sheet.ended(); });
  }
  if (!sheet.ended()) sheet.End();
  // The sheet's window is gone, and its pages' timers with it.
  for (const Page* page : sheet.pages()) timers_.erase(page);
}

void TextDesktop::ShowChart(ChartSource& source) {
  Print(records::Chart(source.Title(), source.Csv()));
}

void TextDesktop::RowAdded(const std::string& page, const std::vector<std::string>& columns,
                           const std::vector<std::string>& cells) {
  Print(records::Added(page, columns, cells));
}

template <class Done>
void TextDesktop::RunCommands(Target target, Done done) {
  while (!done() && !finished_) {
    std::optional<ScriptLine> line = reader_.Next();
    if (!line) {
      finished_ = true;
      return;
    }
    if (!line->error.empty()) {
      ReportError(line->number, line->error);
      continue;
    }
    // A page command may have switched the active page: commands go to the new one.
    Dialog& window = target.sheet ? *target.sheet->activePage() : target.window;
    try {
      Execute(*line, Target{window, target.sheet});
    } catch (const ScriptError& e) {
      ReportError(line->number, e.what());
    }
  }
}

void TextDesktop::Execute(const ScriptLine& line, Target target) {
  const std::string& command = line.words[0];
  Form& form = target.window.form();
  if (command == "set") {
    ExecuteSet(line, form);
  } else if (command == "click") {
    RequireWords(line, 2, 2, "click CONTROL");
    ClickControl(target.window, FindControl(form, line.words[1]));
  } else if (command == "select") {
    ExecuteSelect(line, form);
  } else if (command == "answer" && line.words.size() == 3 && line.words[1] == "file") {
    fileAnswers_.push_back(line.words[2]);
  } else if (command == "answer") {
    RequireWords(line, 2, 2, "answer yes|no");
    std::optional<bool> answer = ParseAnswer(line.words[1]);
    if (!answer) throw ScriptError("usage: answer yes|no");
    answers_.push_back(*answer);
  } else if (command == "show") {
    RequireWords(line, 1, 1, "show");
    Print(records::Show(form));
  } else if (command == "close") {
    RequireWords(line, 1, 1, "close");
    if (target.sheet) {
      target.sheet->Close();
    } else if (form.noCloseBox()) {
      throw ScriptError("\"" + form.caption() + "\" has no close box");
    } else {
      target.window.CloseBoxClicked();
    }
  } else if (command == "page" || command == "tick" || command == "menu") {
    if (!target.sheet) {
      throw ScriptError(command + " works on the sheet, but the active window is the dialog \"" +
                        form.caption() + "\"");
    }
    ExecuteSheetCommand(line, *target.sheet);
  } else if (command == "help") {
    out_ << HelpText();
    if (target.sheet) out_ << MenuHelp(*target.sheet);
    out_ << std::flush;
  } else if (command == "quit") {
    RequireWords(line, 1, 1, "quit");
    finished_ = true;
  } else {
    throw ScriptError("unknown command \"" + command + "\" (help lists the commands)");
  }
}

void TextDesktop::ExecuteSet(const ScriptLine& line, Form& form) {
  constexpr const char* kUsage = "set CONTROL TEXT, set CONTROL N TEXT or set CONTROL A.B.C.D";
  RequireWords(line, 2, 4, kUsage);
  Control& control = FindControl(form, line.words[1]);
  if (line.words.size() == 2) {
    if (!hiddenInput_ || !control.flags.masked) throw ScriptError(std::string("usage: ") + kUsage);
    TypeIntoEdit(control, ReadHiddenText(control));
    return;
  }
  if (control.kind == ControlKind::kAddress) {
    if (line.words.size() == 3) {
      TypeAddress(control, line.words[2]);
      return;
    }
    std::optional<int> box = ParseNumber<int>(line.words[2]);
    if (!box) throw ScriptError("address box \"" + line.words[2] + "\" is not a number (1 to 4)");
    TypeIntoAddressBox(control, *box, line.words[3]);
    return;
  }
  if (line.words.size() != 3) {
    throw ScriptError("usage: set CONTROL TEXT (put TEXT with spaces in double quotes)");
  }
  TypeIntoEdit(control, line.words[2]);
}

std::string TextDesktop::ReadHiddenText(const Control& control) {
  std::optional<std::string> text = hiddenInput_(control.label + " ");
  if (!text) throw ScriptError("nothing was typed for \"" + control.label + "\"");
  return *text;
}

void TextDesktop::ExecuteSelect(const ScriptLine& line, Form& form) {
  RequireWords(line, 2, std::string::npos, "select CONTROL ROW...");
  Control& control = FindControl(form, line.words[1]);
  std::vector<int> rows;
  for (std::size_t i = 2; i < line.words.size(); ++i) {
    std::optional<int> row = ParseNumber<int>(line.words[i]);
    if (!row) throw ScriptError("row \"" + line.words[i] + "\" is not a number");
    rows.push_back(*row);
  }
  SelectRows(control, rows);
}

void TextDesktop::ExecuteSheetCommand(const ScriptLine& line, Sheet& sheet) {
  const std::string& command = line.words[0];
  if (command == "page") {
    RequireWords(line, 2, 2, "page CAPTION");
    const auto& pages = sheet.pages();
    for (std::size_t i = 0; i < pages.size(); ++i) {
      if (pages[i]->form().caption() == line.words[1]) {
        sheet.SetActivePage(static_cast<int>(i));
        return;
      }
    }
    std::string captions;
    for (const Page* page : pages)
      captions += (captions.empty() ? "\"" : ", \"") + page->form().caption() + "\"";
    throw ScriptError("no page \"" + line.words[1] + "\" (the pages are " + captions + ")");
  }
  if (command == "tick") {
    RequireWords(line, 1, 1, "tick");
    Page* page = sheet.activePage();
    if (!page || timers_.count(page) == 0) {
      throw ScriptError("no timer is set on the page \"" +
                        (page ? page->form().caption() : std::string()) + "\"");
    }
    page->TimerTick();
    return;
  }
  RequireWords(line, 2, 2, "menu N or menu TEXT");
  std::optional<unsigned> value = ParseNumber<unsigned>(line.words[1]);
  if (!value) {
    for (const MenuEntry& entry : sheet.menu()) {
      if (!entry.text.empty() &&
          (entry.text == line.words[1] || MenuText(entry) == line.words[1])) {
        value = entry.command;
        break;
      }
    }
  }
  if (!value) {
    std::string entries;
    for (const MenuEntry& entry : sheet.menu()) {
      if (entry.text.empty()) continue;
      entries += (entries.empty() ? "\"" : ", \"") + MenuText(entry) + "\"";
    }
    throw ScriptError("menu \"" + line.words[1] + "\" is neither a number nor an entry (the " +
                      "entries are " + entries + ")");
  }
  sheet.RunMenuCommand(*value);
}

}  // namespace quorvik
