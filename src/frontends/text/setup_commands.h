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
// diff prints nothing and exits 0 when the two are the same, prints the
// difference and exits 1 when they differ, and exits 2 with one line on the
// error stream when a file cannot be read or is no snapshot.
//
// discard prints the channel's failures as exec does (box records), and a
// refused "restart" as one box captioned "Error". Exit: 0, 1 the login
// failed, 3 the router refused "restart" or the login after it failed.
//
// restore prints, as records on `out`, each change's preview ("dialog
// Commands to Send", "command ...", "click Send", or "click Cancel" on a
// dry run, which sends nothing that writes), the questions it answers Yes
// and the boxes the pages show. A section that differs and that restore
// does not cover is named in one line on the error stream ("quorvik-cli:
// restore: [NAME] differs: ..."). A failure prints one line on the error
// stream naming the page and what had already been changed. Exit: 0, 1 the
// login failed, 2 usage (FILE cannot be read or is no snapshot), 3 a read or
// a change failed, or a section that differs was not restored.
#pragma once

#include <istream>
#include <ostream>
#include <string>

#include "app/snapshot_form.h"

namespace quorvik {

class ChannelReporter;
class Clock;
class CommandChannel;
class MessageLog;

inline constexpr int kExitSnapshotsDiffer = 1;

struct SnapshotRequest {
  Secrets secrets = Secrets::kMasked;
  std::string file;  // empty or "-": standard output
};

// The channel reports to `log`; it is not logged in yet.
int RunSnapshot(CommandChannel& channel, Clock& clock, MessageLog& log,
                const SnapshotRequest& request, std::ostream& out, std::ostream& err);

int RunDiff(const std::string& a, const std::string& b, std::istream& in, std::ostream& out,
            std::ostream& err);

struct RestoreRequest {
  std::string file;
  bool dryRun = false;
};

// The channel reports to `log`; it is not logged in yet.
int RunRestore(CommandChannel& channel, Clock& clock, MessageLog& log,
               const RestoreRequest& request, std::ostream& out, std::ostream& err);

// The channel reports to `shown`; it is not logged in yet.
int RunDiscard(CommandChannel& channel, Clock& clock, ChannelReporter& shown);

}  // namespace quorvik
