// RestoreSnapshotFromMenu: the window menu's "Restore Snapshot...".
//
// A file dialog (caption "Restore Snapshot") asks for the snapshot; a file
// that cannot be read or is no snapshot ends in a box captioned "Error"
// and nothing is sent; so does a file that CheckSnapshotFile finds a fault
// in (the box names FILE:LINE and the fault). Then, with the Wait window
// shown, the console logs
// in afresh and makes a dry run of the restore (RestoreRouter: the reads,
// and every page's change shown and cancelled), so that one "Commands to
// Send" dialog lists every line of every change, page by page, with the
// save at the end. A router that already holds what the file says ends in
// a box captioned "Complete", nothing sent.
//
// Send runs the restore (the Wait window again, a fresh login): each
// page's change goes out once it is the change that was shown; a change
// that differs from it (the router was changed meanwhile) is not sent and
// the restore stops there. The boxes the pages show are gathered, and the
// end is one box: "Complete" naming the pages restored, or "Error" naming
// the page that failed and the pages already changed. The pages' runner
// notes in UnsavedChanges what the router took and clears it when the
// restore's save is confirmed; the pages then read the router again.
// A LAN address that moved ends the sheet after the box, as the Line
// page's own LAN change does; the address is remembered in `settings`.
#pragma once

namespace quorvik {

class Clock;
class RouterSession;
class ReporterSwitch;
class SettingsStore;
class Sheet;
struct UnsavedChanges;

void RestoreSnapshotFromMenu(Sheet& sheet, RouterSession& router, Clock& clock,
                             ReporterSwitch* reports, SettingsStore& settings,
                             UnsavedChanges& unsavedChanges);

}  // namespace quorvik
