#include "frontends/text/setup_commands.h"

#include <filesystem>
#include <optional>
#include <sstream>

#include "app/discard_changes.h"
#include "app/quiet_desktop.h"
#include "app/restore_router.h"
#include "app/snapshot_check.h"
#include "app/snapshot_diff.h"
#include "app/snapshot_json.h"
#include "app/snapshot_reader.h"
#include "channel/command_channel.h"
#include "dialogs/script_run.h"
#include "dialogs/wait_window.h"
#include "frontends/text/exec_command.h"
#include "platform/escape.h"
#include "platform/settings_store.h"
#include "platform/whole_file.h"
#include "ui/record.h"
#include "ui/records.h"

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
// print when there is none.
std::optional<Snapshot> LoadSnapshot(const std::string& name, std::istream& in, std::string& line) {
  std::string error;
  const std::optional<std::string> text =
      name == "-" ? ReadInput(in, error) : ReadWholeFile(name, kMaxSnapshotBytes, error);
  if (!text) {
    line = EscapeBytes(error);
    return std::nullopt;
  }
  std::optional<Snapshot> snapshot =
      LooksLikeJsonSnapshot(*text) ? ParseSnapshotJson(*text, error) : ParseSnapshot(*text, error);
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
    return LoginFailedStatus(channel);
  }
  const SnapshotReading reading = ReadRouterSnapshot(channel, clock, log, request.secrets);
  channel.DropConnection();
  if (!reading.snapshot) {
    err << kSnapshot << "reading \"" << reading.failedSection
        << "\" failed: " << OneLine(reading.message)
        << (toOutput ? "" : "; " + EscapeBytes(request.file) + " is left as it was") << '\n';
    return kExitExchangeFailed;
  }
  const std::string text = request.format == SnapshotFormat::kJson
                               ? FormatSnapshotJson(*reading.snapshot)
                               : FormatSnapshot(*reading.snapshot);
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
            std::ostream& err, SnapshotFormat format) {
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
  if (format == SnapshotFormat::kJson) {
    const std::string diff = DiffSnapshotsJson(*first, *second);
    out << diff << '\n' << std::flush;
    return diff == "{}" ? kExitOk : kExitSnapshotsDiffer;
  }
  const std::string diff = DiffSnapshots(*first, *second);
  if (diff.empty()) return kExitOk;
  out << diff << std::flush;
  return kExitSnapshotsDiffer;
}

std::optional<Snapshot> LoadRestoreFile(const std::string& name, std::ostream& err) {
  std::string error;
  const std::optional<std::string> text = ReadWholeFile(name, kMaxSnapshotBytes, error);
  if (!text) {
    err << kRestore << EscapeBytes(error) << '\n';
    return std::nullopt;
  }
  // No page could send a NUL byte, wherever the file holds it (a comment
  // too, which nothing else reads).
  if (const int nul = LineHoldingNul(*text); nul != 0) {
    err << EscapeBytes(name) << ':' << nul << ": the line holds a NUL byte\n";
    return std::nullopt;
  }
  // A JSON snapshot has no lines to name: its faults name their section
  // and key instead.
  SnapshotPlaces places;
  const bool json = LooksLikeJsonSnapshot(*text);
  std::optional<Snapshot> file =
      json ? ParseSnapshotJson(*text, error) : ParseSnapshot(*text, error, &places);
  if (!file) {
    // "line N ..." from the text's reading: said where it stands, as the
    // check's faults are.
    const std::size_t digits = error.find_first_not_of("0123456789", 5);
    if (!json && error.rfind("line ", 0) == 0 && digits != std::string::npos && digits > 5) {
      err << EscapeBytes(name) << ':' << error.substr(5, digits - 5) << ": the line"
          << EscapeBytes(error.substr(digits)) << '\n';
    } else {
      err << kRestore << EscapeBytes(name) << " is not a snapshot: " << EscapeBytes(error) << '\n';
    }
    return std::nullopt;
  }
  const std::vector<SnapshotFault> faults = CheckSnapshotFile(*file, json ? nullptr : &places);
  for (const SnapshotFault& fault : faults) {
    err << EscapeBytes(name) << ':' << (fault.line > 0 ? std::to_string(fault.line) + ":" : "")
        << ' ' << EscapeBytes(fault.text) << '\n';
  }
  if (!faults.empty()) return std::nullopt;
  return file;
}

int RunRestore(CommandChannel& channel, Clock& clock, MessageLog& log, const Snapshot& file,
               const RestoreRequest& request, std::ostream& out, std::ostream& err) {
  if (!channel.RouterLogin()) {
    err << kRestore << "the login failed"
        << (log.count() > 0 ? ": " + OneLine(log.messages().front()) : std::string()) << '\n';
    return LoginFailedStatus(channel);
  }
  RestoreDesktop desktop(log, out, request.format);
  RecordWriter records(out, request.format);
  // Where a restore that stopped after the router took its changes says
  // so, for the next one: the router's address.
  std::optional<IniSettingsStore> ownSettings;
  if (request.settings == nullptr) ownSettings.emplace(IniSettingsStore::DefaultPath());
  SettingsStore& settings = request.settings != nullptr ? *request.settings : *ownSettings;
  const bool leftUnsaved =
      settings.ReadValue(kRestoreLeftUnsavedKey) == std::optional(channel.RouterAddress());
  RestoreOptions options;
  options.dryRun = request.dryRun;
  options.saveWhenUnchanged = leftUnsaved;
  options.onNote = [&records](const std::string& text) { records.Write(records::Note(text)); };
  const RestoreResult result = RestoreRouter(channel, clock, log, desktop, file, options);
  channel.DropConnection();
  if (!request.dryRun) {
    if (result.saved && leftUnsaved) {
      settings.WriteValue(kRestoreLeftUnsavedKey, "");
    } else if (!result.saved && !result.changed.empty() && result.movedTo.empty()) {
      // (A router whose LAN address moved saved itself.)
      settings.WriteValue(kRestoreLeftUnsavedKey, channel.RouterAddress());
    }
  }
  // Once the router was read and compared, the one record of how it ended.
  if (!result.readFailed) {
    records.Write(records::Restored(!request.dryRun && !result.changed.empty(), result.saved,
                                    request.dryRun ? std::vector<std::string>{} : result.changed));
  }
  out << std::flush;
  for (const std::string& note : result.notes) err << kRestore << note << '\n';
  for (const std::string& notRestored : result.notRestored) {
    err << kRestore << OneLine(notRestored) << '\n';
  }
  if (!result.ok) {
    err << kRestore << OneLine(RestoreFailureText(result))
        << (result.changed.empty() || request.dryRun
                ? ""
                : " (quorvik-cli save keeps them, quorvik-cli discard drops them)")
        << '\n';
    return kExitExchangeFailed;
  }
  return result.notRestored.empty() || request.dryRun ? kExitOk : kExitExchangeFailed;
}

int RunDiscard(CommandChannel& channel, Clock& clock, ChannelReporter& shown) {
  if (!channel.RouterLogin()) return LoginFailedStatus(channel);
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
