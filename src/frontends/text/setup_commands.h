// The set-up commands of quorvik-cli: snapshot, diff and discard.
//
//   snapshot [--with-secrets] [FILE]  the router's whole set-up as text
//                   (app/snapshot_reader.h, app/snapshot_text.h), on standard
//                   output for "-" or no FILE;
//   diff A B        what differs between two snapshots (app/snapshot_diff.h),
//                   "-" for one of them reads standard input;
//   discard         the router restarted without a save, so that it comes
//                   back with the set-up it last saved ("config save" is
//                   never sent).
//
// snapshot writes FILE whole or not at all: the read comes first, and only
// a snapshot read to its end is written (a temporary file beside FILE,
// renamed over it), readable by its owner only with --with-secrets. A
// failed login or read prints one line on the error stream ("quorvik-cli:
// snapshot: ..." naming the section that could not be read) and leaves an
// existing FILE as it was. Exit: 0, 1 the login failed, 2 usage (FILE
// cannot be written), 3 a read failed.
//
// diff prints nothing and exits 0 when the two are the same, prints the
// difference and exits 1 when they differ, and exits 2 with one line on the
// error stream when a file cannot be read or is no snapshot.
//
// discard prints the channel's failures as exec does (box records). Exit:
// 0, 1 the login failed, 3 the login after the restart failed.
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
// The largest file diff reads as a snapshot.
inline constexpr std::size_t kMaxSnapshotBytes = std::size_t{16} << 20;

struct SnapshotRequest {
  Secrets secrets = Secrets::kMasked;
  std::string file;  // empty or "-": standard output
};

// The channel reports to `log`; it is not logged in yet.
int RunSnapshot(CommandChannel& channel, Clock& clock, MessageLog& log,
                const SnapshotRequest& request, std::ostream& out, std::ostream& err);

int RunDiff(const std::string& a, const std::string& b, std::istream& in, std::ostream& out,
            std::ostream& err);

// The channel reports to `shown`; it is not logged in yet.
int RunDiscard(CommandChannel& channel, Clock& clock, ChannelReporter& shown);

}  // namespace quorvik
