// The set-up commands of quorvik-cli: snapshot, diff and discard.
//
//   snapshot [--with-secrets] [FILE]  the router's whole set-up as text
//                   (app/snapshot_reader.h, app/snapshot_text.h), on standard
//                   output for "-" or no FILE;
//   diff A B        what differs between two snapshots (app/snapshot_diff.h),
//                   "-" for one of them reads standard input;
//   discard         the router restarted without a save, so that it comes
//                   back with the set-up it last saved ("config save" is
//                   never sent);
//   restore [--dry-run] FILE  the router brought back to the snapshot in
//                   FILE, each page that differs by its own change
//                   (app/restore_router.h), then saved.
//
// snapshot writes FILE whole or not at all: the read comes first, and only
// a snapshot read to its end is written (a temporary file beside FILE,
// renamed over it), readable by its owner only with --with-secrets. A
// failed login or read prints one line on the error stream ("quorvik-cli:
// snapshot: ..." naming the section that could not be read) and leaves an
// existing FILE as it was. Only a regular file or a new name is written:
// FILE being a directory, a device node, a FIFO or a symbolic link, or in a
// directory no file can be made in, is found before the login and leaves
// FILE as it is. Exit: 0, 1 the login failed, 2 usage (FILE cannot be
// written), 3 a read failed.
//
// Everywhere here "the login failed" is 1 when the router refused the
// password and 6 when it could not be reached (LoginFailedStatus). snapshot
// and diff write text or JSON (SnapshotFormat); diff and restore read either.
//
// diff prints nothing and exits 0 when the two are the same, prints the
// difference and exits 1 when they differ, and exits 2 with one line on the
// error stream when a file cannot be read or is no snapshot.
//
// discard prints the channel's failures as exec does (box records), and a
// refused "restart" as one box captioned "Error". Exit: 0, 1 the login
// failed, 3 the router refused "restart" or the login after it failed.
//
// restore checks the whole of FILE before it logs in (LoadRestoreFile: one
// "FILE:LINE: ..." line per fault on the error stream, exit 2, no
// connection made). It prints, as records on `out`, each change's preview
// ("dialog Commands to Send", "command ...", "click Send", or "click
// Cancel" on a dry run, which sends nothing that writes), the questions it
// answers Yes, the boxes the pages show and its notes ("note ..."), and
// once the router was read, "restored changed=yes|no saved=yes|no
// pages=..." (records::Restored; a dry run changes nothing). What is not
// restored (a row whose secret FILE masks, a section it does not cover) is
// named in one line each on the error stream ("quorvik-cli: restore:
// ..."). A failure prints one line on the error stream naming the page and
// either "nothing had been changed" or the pages the router took, applied
// but not saved ("quorvik-cli save" keeps them, "quorvik-cli discard" drops
// them). Exit: 0 (a dry run that read the router), 1 the login failed, 2
// usage (FILE cannot be read, is no snapshot or holds a fault), 3 a read or
// a change failed, or something that differs was not restored.
#pragma once

#include <istream>
#include <optional>
#include <ostream>
#include <string>

#include "app/snapshot_form.h"
#include "app/snapshot_text.h"
#include "ui/record.h"

namespace quorvik {

class ChannelReporter;
class Clock;
class CommandChannel;
class MessageLog;

inline constexpr int kExitSnapshotsDiffer = 1;

// How snapshot writes the snapshot and diff the difference: as text
// (app/snapshot_text.h, app/snapshot_diff.h) or as JSON
// (app/snapshot_json.h). Both read either form.
enum class SnapshotFormat { kText, kJson };

struct SnapshotRequest {
  Secrets secrets = Secrets::kMasked;
  std::string file;  // empty or "-": standard output
  SnapshotFormat format = SnapshotFormat::kText;
};

// The channel reports to `log`; it is not logged in yet.
int RunSnapshot(CommandChannel& channel, Clock& clock, MessageLog& log,
                const SnapshotRequest& request, std::ostream& out, std::ostream& err);

int RunDiff(const std::string& a, const std::string& b, std::istream& in, std::ostream& out,
            std::ostream& err, SnapshotFormat format = SnapshotFormat::kText);

// The settings key that holds the address of a router an earlier restore
// left with changes applied but not saved; the next restore there saves
// even when nothing differs, and clears it.
inline constexpr char kRestoreLeftUnsavedKey[] = "RestoreLeftUnsaved";

class SettingsStore;

struct RestoreRequest {
  std::string file;
  bool dryRun = false;
  RecordFormat format = RecordFormat::kText;
  // Where kRestoreLeftUnsavedKey is kept; none: the user's settings file.
  SettingsStore* settings = nullptr;
};

// The snapshot in FILE, checked whole (CheckSnapshotFile) before the
// router is reached; nullopt when FILE cannot be read, is no snapshot or
// holds a fault, with one line per fault on `err` ("FILE:LINE: ...").
std::optional<Snapshot> LoadRestoreFile(const std::string& file, std::ostream& err);

// The channel reports to `log`; it is not logged in yet. `file` is what
// LoadRestoreFile gave.
int RunRestore(CommandChannel& channel, Clock& clock, MessageLog& log, const Snapshot& file,
               const RestoreRequest& request, std::ostream& out, std::ostream& err);

// The channel reports to `shown`; it is not logged in yet.
int RunDiscard(CommandChannel& channel, Clock& clock, ChannelReporter& shown);

}  // namespace quorvik
