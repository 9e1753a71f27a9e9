#include "frontends/text/setup_commands.h"

#include <filesystem>
#include <optional>
#include <sstream>

#include "app/discard_changes.h"
#include "app/quiet_desktop.h"
#include "app/restore_router.h"
#include "app/snapshot_diff.h"
#include "app/snapshot_reader.h"
#include "channel/command_channel.h"
#include "dialogs/script_run.h"
#include "dialogs/wait_window.h"
#include "frontends/text/exec_command.h"
#include "platform/escape.h"
#include "platform/whole_file.h"

namespace quorvik {
namespace {

constexpr char kSnapshot[] = "quorvik-cli: snapshot: ";
constexpr char kDiff[] = "quorvik-cli: diff: ";
constexpr char kRestore[] = "quorvik-cli: restore: ";

// A message as one line: its own line end goes, the rest is escaped.
std::string OneLine(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return EscapeBytes(text);
}

// Why FILE cannot be written, before the router is read for it; empty
// when it can be.
std::string CannotWrite(const std::filesystem::path& file) {
  return EscapeBytes(WholeFileUnwritable(file));
}

std::optional<std::string> ReadInput(std::istream& in, std::string& error) {
  std::string text;
  char buffer[4096];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxSnapshotBytes) {
      error = "standard input is larger than " + std::to_string(kMaxSnapshotBytes) + " bytes";
      return std::nullopt;
    }
  }
  return text;
}

// The snapshot in FILE ("-": standard input); nullopt with the one line to
// print when there is none. A snapshot to restore holds no NUL byte.
std::optional<Snapshot> LoadSnapshot(const std::string& name, std::istream& in, std::string& line,
                                     bool toRestore = false) {
  std::string error;
  const std::optional<std::string> text =
      name == "-" ? ReadInput(in, error) : ReadWholeFile(name, kMaxSnapshotBytes, error);
  if (!text) {
    line = EscapeBytes(error);
    return std::nullopt;
  }
  if (const int nul = toRestore ? LineHoldingNul(*text) : 0; nul != 0) {
    line = EscapeBytes(name == "-" ? std::string("standard input") : name) +
           " is not a snapshot to restore: line " + std::to_string(nul) + " holds a NUL byte";
    return std::nullopt;
  }
  std::optional<Snapshot> snapshot = ParseSnapshot(*text, error);
  if (!snapshot) {
    line = EscapeBytes(name == "-" ? std::string("standard input") : name) +
           " is not a snapshot: " + EscapeBytes(error);
  }
  return snapshot;
}

}  // namespace

int RunSnapshot(CommandChannel& channel, Clock& clock, MessageLog& log,
                const SnapshotRequest& request, std::ostream& out, std::ostream& err) {
  const bool toOutput = request.file.empty() || request.file == "-";
  if (!toOutput) {
    if (const std::string why = CannotWrite(request.file); !why.empty()) {
      err << kSnapshot << why << '\n';
      return kExitUsage;
    }
  }
  if (!channel.RouterLogin()) {
    err << kSnapshot << "the login failed"
        << (log.count() > 0 ? ": " + OneLine(log.messages().front()) : std::string()) << '\n';
    return kExitLoginFailed;
  }
  const SnapshotReading reading = ReadRouterSnapshot(channel, clock, log, request.secrets);
  channel.DropConnection();
  if (!reading.snapshot) {
    err << kSnapshot << "reading \"" << reading.failedSection
        << "\" failed: " << OneLine(reading.message)
        << (toOutput ? "" : "; " + EscapeBytes(request.file) + " is left as it was") << '\n';
    return kExitExchangeFailed;
  }
  const std::string text = FormatSnapshot(*reading.snapshot);
  if (toOutput) {
    out << text << std::flush;
    return kExitOk;
  }
  std::string error;
  if (!WriteWholeFile(request.file, text, request.secrets == Secrets::kIncluded, error)) {
    err << kSnapshot << EscapeBytes(error) << '\n';
    return kExitUsage;
  }
  return kExitOk;
}

int RunDiff(const std::string& a, const std::string& b, std::istream& in, std::ostream& out,
            std::ostream& err) {
  if (a == "-" && b == "-") {
    err << kDiff << "only one of the two snapshots can come from standard input\n";
    return kExitUsage;
  }
  std::string line;
  const std::optional<Snapshot> first = LoadSnapshot(a, in, line);
  if (!first) {
    err << kDiff << line << '\n';
    return kExitUsage;
  }
  const std::optional<Snapshot> second = LoadSnapshot(b, in, line);
  if (!second) {
    err << kDiff << line << '\n';
    return kExitUsage;
  }
  const std::string diff = DiffSnapshots(*first, *second);
  if (diff.empty()) return kExitOk;
  out << diff << std::flush;
  return kExitSnapshotsDiffer;
}

int RunRestore(CommandChannel& channel, Clock& clock, MessageLog& log,
               const RestoreRequest& request, std::ostream& out, std::ostream& err) {
  std::string line;
  std::istringstream noInput;
  const std::optional<Snapshot> file = LoadSnapshot(request.file, noInput, line, true);
  if (!file) {
    err << kRestore << line << '\n';
    return kExitUsage;
  }
  if (!channel.RouterLogin()) {
    err << kRestore << "the login failed"
        << (log.count() > 0 ? ": " + OneLine(log.messages().front()) : std::string()) << '\n';
    return kExitLoginFailed;
  }
  RestoreDesktop desktop(log, out);
  const RestoreResult result =
      RestoreRouter(channel, clock, log, desktop, *file, RestoreOptions{.dryRun = request.dryRun});
  channel.DropConnection();
  out << std::flush;
  for (const std::string& note : result.notes) err << kRestore << note << '\n';
  for (const std::string& notRestored : result.notRestored) err << kRestore << notRestored << '\n';
  if (!result.ok) {
    err << kRestore << OneLine(RestoreFailureText(result)) << '\n';
    return kExitExchangeFailed;
  }
  return result.notRestored.empty() ? kExitOk : kExitExchangeFailed;
}

int RunDiscard(CommandChannel& channel, Clock& clock, ChannelReporter& shown) {
  if (!channel.RouterLogin()) return kExitLoginFailed;
  QuietDesktop desktop(shown);
  WaitWindow wait(desktop, clock);
  const ScriptOutcome outcome =
      RunScript(DiscardScript(), channel, wait, ScriptPolicy::kStopAtFirstFailure);
  channel.DropConnection();
  // The channel has shown a failed login; a refusal is this command's to tell.
  if (!outcome.refusedLine.empty()) shown.ShowMessage(DiscardRefusedText(outcome), "Error");
  return outcome.ok ? kExitOk : kExitExchangeFailed;
}

}  // namespace quorvik
