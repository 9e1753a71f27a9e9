// SaveSnapshotFromMenu: the window menu's "Save Snapshot...".
//
// A file dialog (caption "Save Snapshot") asks where to save; then, with
// the Wait window shown, the console logs in afresh and reads every page
// as a snapshot does (ReadRouterSnapshot, without the secrets), and writes
// the file whole or not at all. The running sheet's pages, fields and
// records are left as they are: the read uses pages of its own.
//
// The channel's reports go to the read while it runs (through `reports`,
// the channel's ReporterSwitch; without one, the channel shows its own
// messages and only the pages' are seen), so a failure ends in one box
// captioned "Error" that names the section that could not be read, and the
// file, new or old, is left as it was. Success ends in a box captioned
// "Complete" that names the file.
#pragma once

namespace quorvik {

class Clock;
class RouterSession;
class ReporterSwitch;
class Sheet;

void SaveSnapshotFromMenu(Sheet& sheet, RouterSession& router, Clock& clock,
                          ReporterSwitch* reports);

}  // namespace quorvik
