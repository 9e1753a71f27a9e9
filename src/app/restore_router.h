// RestoreRouter: the router brought back to a snapshot, page by page, each
// page making its own change.
//
// The router is first read as a snapshot reads it (ReadRouterSnapshot,
// secrets included, so that they compare); a section of FILE that matches
// what the router has (MatchesRouter: a kSecretMask in FILE matches any
// secret) is left alone, so an unchanged router gets reads only, and a
// section FILE does not hold is left alone too. For each section that
// differs the page is opened afresh as the console opens it and driven as a
// person would drive it, in this order:
//   Line Configuration  first, since its Apply sets up the WAN side afresh
//                      (PVCs, NAT and inbound rules, the default route): the
//                      form filled, the chosen encapsulation's click run
//                      (its rules), FILE's values again over what they
//                      forced, then Apply. A PPP password FILE masks is kept
//                      as the router has it; when the router has none the
//                      page is left out (one line in notRestored says to
//                      take the snapshot --with-secrets). A LAN address
//                      that moves takes the page's LAN-change ending (asked,
//                      the notice, the router saves and moves): nothing is
//                      sent after it, `movedTo` names the new address and
//                      `notRestored` says the rest waits for a restore from
//                      there;
//   Multiple PVC       opened by the Line page's button, its rows set from
//                      FILE, then Apply (the whole table);
//   Inbound, Route Table, SNMP  rows the router has and FILE lacks are
//                      selected and removed (Remove), from the bottom up,
//                      then the rows FILE has and the router lacks are typed
//                      in and added (Add) (restore_rows.h), the lists
//                      compared as multisets of rows; a row whose secret
//                      FILE masks can only match, not be added: one the
//                      router lacks is left out (a line in notRestored)
//                      and the rest restored; the
//                      Inbound dialog is opened for the encapsulation the
//                      Line page reads, and adds rules on its WAN interface;
//   DHCP               the form filled from FILE (FillForm), then Apply; a
//                      server FILE has off is removed ("Remove DHCP");
//   DSL Monitoring     the ADSL mode chosen, then "Reconnect".
// After a Line or Multiple PVC change, each later section is compared as
// its page, opened afresh, shows the router then. The About box's firmware
// version is never a change (a note says it differs).
// Every change goes through the runner with the preview on, so the desktop
// sees each "Commands to Send" before it goes out; on a dry run each is
// cancelled, nothing that writes is sent, and the reads go on. Before the
// first change of a real run is sent, the same sections are worked out as a
// dry run shown to no one (RestoreOptions::checkFirst), up to the first
// change that sets up the WAN side afresh: a page whose own checks refuse
// its change then stops the restore with nothing sent. (The file itself is
// checked before the router is read: CheckSnapshotFile.) Each secret FILE
// masks that the router has is told as a note ("kept the router's
// Password: the file holds ********").
//
// A page fails when anything shows a message other than its success box
// ("Complete", "Done", the LAN-change notice), or when the page, read
// again, still differs from FILE: the restore stops there, and `changed`
// names the pages whose changes the router took (the failed one too when it
// took part of its change), which are applied but not saved. After the
// changes, when the router took any, its configuration is saved as the
// sheet's Close saves it (GeneralPage::Save: a fresh login, then "config
// save"); a save that was not sent is a failure.
//
// The channel must be logged in and report to `log`; `desktop` shows the
// pages' questions, boxes and previews (RestoreDesktop) and hands messages
// to `log`.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/quiet_desktop.h"
#include "app/restore_desktop.h"
#include "app/snapshot_reader.h"
#include "app/snapshot_text.h"
#include "dialogs/change_runner.h"

namespace quorvik {

class Clock;
class CommandChannel;
class SettingsStore;

struct RestoreResult {
  bool ok = false;
  bool readFailed = false;  // the first read, before any change, failed
  // The section whose read or change failed ("the router's read": the
  // first read), and the first message it showed, "CAPTION: TEXT".
  std::string failedPage;
  std::string message;
  // The sections whose changes the router took (on a dry run: whose change
  // was shown), in order; a failed page whose change the router took in
  // part is the last.
  std::vector<std::string> changed;
  // What is left to do, each as one line (a LAN address that moved leaves
  // the other pages to a restore from the new address; a row or a PPP
  // password FILE masks and the router lacks is left out).
  std::vector<std::string> notRestored;
  // Lines to tell that leave the restore whole ("[About] differs: ...").
  std::vector<std::string> notes;
  // Whether any line that changes the router went out (the save included).
  bool sent = false;
  std::string movedTo;  // the LAN address the router moved to, or ""
  bool saved = false;   // "config save" went out
};

// The name onSection is told before the save that ends a restore.
inline constexpr char kSaveStep[] = "the save";

struct UnsavedChanges;

struct RestoreOptions {
  bool dryRun = false;  // every change shown and cancelled; only reads are sent
  // The store the pages remember in (the router's address after a LAN
  // move); none: a store of the restore's own, forgotten after it.
  SettingsStore* settings = nullptr;
  // Told the section's name before each section whose change is made, and
  // kSaveStep before the save.
  std::function<void(const std::string&)> onSection = {};
  // Told as the first read goes, section by section (ReadRouterSnapshot).
  ReadProgress onRead = {};
  // Before the first line that changes the router is sent, every page's
  // change is worked out as a dry run shown to no one (a pass that stops at
  // the first change that sets up the WAN side afresh); only when all of
  // them pass the pages' checks does the restore send anything. Off for a
  // restore whose dry run has just been made.
  bool checkFirst = true;
  // An earlier restore left changes applied but not saved (it stopped after
  // the router took them): the configuration is saved at the end even when
  // nothing differs now, so that a run again ends where a whole run would.
  bool saveWhenUnchanged = false;
  // Told each note for the person, as it comes: a secret FILE masks that is
  // kept as the router has it ("kept the router's Password: the file holds
  // ********"), and on a dry run, after a Line Configuration or Multiple PVC
  // change, that the pages after it are compared as the router has them now.
  std::function<void(const std::string&)> onNote = {};
  // The record the pages' runner notes the restore's changes in (the
  // sheet's, for the window menu's restore); none: one of the restore's own.
  UnsavedChanges* unsaved = nullptr;
};

RestoreResult RestoreRouter(CommandChannel& channel, Clock& clock, MessageLog& log,
                            Desktop& desktop, const Snapshot& file, RestoreOptions options);

// The one line that tells of a failed restore: 'reading "PAGE" failed: ...'
// or 'restoring "PAGE" failed: ...', then "nothing had been changed" when
// no line that changes the router was sent, the pages whose changes it
// took, which are applied but not saved, or that it took none of those sent
// (a refused first line).
std::string RestoreFailureText(const RestoreResult& result);

}  // namespace quorvik
