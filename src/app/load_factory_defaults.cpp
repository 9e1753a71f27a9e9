#include "app/load_factory_defaults.h"

#include <optional>
#include <string>

#include "dialogs/change_runner.h"
#include "dialogs/page_context.h"
#include "dialogs/script_run.h"
#include "platform/text_file.h"
#include "ui/desktop.h"
#include "ui/dialog.h"

namespace quorvik {
namespace {

constexpr char kProgramName[] = "Quorvik";
constexpr std::uint32_t kLinePauseMs = 100;
constexpr std::uint32_t kReloginDelayMs = 5000;

bool IsControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7f;
}

// Why the file cannot be replayed safely, naming the line; empty when it can.
std::string CheckLines(TextFile file, const std::string& fileName) {
  int lineNo = 1;
  std::size_t length = 0;
  while (!file.AtEnd()) {
    std::string piece = file.ReadPiece(kDefaultsPieceChars);
    const bool lineEnds = !piece.empty() && piece.back() == '\n';
    if (lineEnds) piece.pop_back();
    length += piece.size();
    const std::string where = "Line " + std::to_string(lineNo) + " of \"" + fileName + "\"";
    if (length > kDefaultsPieceChars) {
      return where + " is longer than " + std::to_string(kDefaultsPieceChars) +
             " characters, so it would reach the router cut into several commands. Nothing "
             "was sent to the router.";
    }
    for (char c : piece) {
      if (IsControl(c)) {
        return where +
               " holds a control character, which cannot be sent to the router. "
               "Nothing was sent to the router.";
      }
    }
    if (lineEnds) {
      ++lineNo;
      length = 0;
    }
  }
  return {};
}

// The file's lines as fgets and feof would see them, each sent as one
// command: the end is noticed only by a read that runs into it.
Script ReplayLines(TextFile& file) {
  Script lines;
  bool atEnd = false;
  while (!atEnd) {
    std::string piece;
    if (file.AtEnd()) {
      atEnd = true;
    } else {
      piece = file.ReadPiece(kDefaultsPieceChars);
      const bool stoppedShort =
          piece.size() < kDefaultsPieceChars && (piece.empty() || piece.back() != '\n');
      atEnd = stoppedShort && file.AtEnd();
    }
    lines.Send(piece + "\r\n").Pause(kLinePauseMs);
  }
  return lines;
}

}  // namespace

void LoadFactoryDefaults(const PageContext& context, const std::filesystem::path& defaultsFile) {
  Desktop& desktop = context.desktop;
  if (!desktop.AskYesNo("Do you want to load default factory settings?", "Help")) return;
  std::optional<TextFile> file = TextFile::Open(defaultsFile);
  if (!file) {
    // Where it was looked for, for a front end that can show it.
    std::error_code error;
    const std::filesystem::path where = std::filesystem::absolute(defaultsFile, error);
    desktop.MessageBoxWithDetail("Unable to find configuration file\n", kProgramName,
                                 (error ? defaultsFile : where).string());
    return;
  }
  if (std::string problem = CheckLines(*file, defaultsFile.filename().string()); !problem.empty()) {
    desktop.MessageBox(problem, "Error");
    return;
  }

  Script login;
  login.Step().Reconnect(0);
  // From the login on a failure does not stop the run: the router is to end
  // up saved and restarted whatever part of the file it took.
  Script replay;
  replay.Step()
      .Append(ReplayLines(*file))
      .Step(3)
      .Reconnect(kReloginDelayMs)
      .Step()
      .Save()
      .Step()
      .Restart()
      .Step(2)
      .Send("@close\r\n")
      .Step();
  ChangeOptions options =
      ChangeOptions::Waiting("Please wait while flashing the Default configuration.");
  options.failureBox = false;
  ChangeAction action(context, options);
  if (!action.Confirm(Script(login).Append(replay))) return;
  if (!action.Run(login, ScriptPolicy::kStopAtFirstFailure).ok) {
    // The channel has told why; without a login nothing can be replayed.
    action.Finish();
    desktop.MessageBox(
        "The default factory settings were not loaded: Quorvik could not log in to the router. "
        "Nothing was sent.",
        "Error");
    return;
  }
  const bool ok = action.Run(replay, ScriptPolicy::kGoOn).ok;
  action.Finish();

  if (ok) {
    desktop.MessageBox(
        "Default factory settings are loaded successfully. Please run the Quorvik again.",
        "Config Success");
  } else {
    desktop.MessageBox(
        "Loading the default factory settings did not complete: a step failed (see the messages "
        "shown before). The router may hold only part of them. Please check the router, then "
        "run the Quorvik again.",
        "Error");
  }
  context.sheet.End();
}

std::string CheckFactoryDefaults(TextFile file, const std::string& fileName) {
  return CheckLines(std::move(file), fileName);
}

}  // namespace quorvik
