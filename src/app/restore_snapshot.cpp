#include "app/restore_snapshot.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/general_page.h"
#include "app/quiet_desktop.h"
#include "app/restore_router.h"
#include "app/snapshot_check.h"
#include "app/snapshot_text.h"
#include "channel/reporter_switch.h"
#include "dialogs/change_runner.h"
#include "dialogs/router_session.h"
#include "dialogs/unsaved_changes.h"
#include "dialogs/wait_window.h"
#include "platform/whole_file.h"
#include "ui/desktop.h"
#include "ui/dialog.h"

namespace quorvik {
namespace {

constexpr char kCaption[] = "Restore Snapshot";

// One change the dry run showed: its page and what it sends.
struct PlannedChange {
  std::string section;
  std::vector<CommandPreview::Item> items;
};

// The restore's desktop, in both runs. Questions are answered Yes: the
// person asked for the restore, and its preview tells what each change
// sends. On the dry run each preview is kept with its page; on the real run
// a preview is sent only when it is the next one kept, of the same page.
class RestoreRunDesktop : public QuietDesktop {
 public:
  RestoreRunDesktop(MessageLog& log, std::vector<PlannedChange>& plan, bool planning,
                    std::vector<CommandPreview::Item> save)
      : QuietDesktop(log), plan_(plan), planning_(planning), save_(std::move(save)) {}

  std::string section;  // the page being restored

  bool AskYesNo(const std::string& text, const std::string& caption) override {
    QuietDesktop::AskYesNo(text, caption);
    return true;
  }

  bool ConfirmCommands(const CommandPreview& preview) override {
    if (planning_) {
      plan_.push_back({section, preview.items});
      return false;
    }
    bool shown = false;
    if (section == kSaveStep) {
      shown = preview.items == save_;
    } else if (next_ < plan_.size()) {
      const PlannedChange& expected = plan_[next_++];
      shown = expected.section == section && expected.items == preview.items;
    }
    differs = differs || !shown;
    return shown;
  }

  bool differs = false;  // a change was not the one shown

 private:
  std::vector<PlannedChange>& plan_;
  bool planning_;
  std::vector<CommandPreview::Item> save_;
  std::size_t next_ = 0;
};

// The save the restore ends with, as the sheet's Close sends it.
std::vector<CommandPreview::Item> SaveItems(RouterSession& router) {
  return PreviewOf(GeneralPage::SaveScript(), router).items;
}

struct Run {
  RestoreResult result;
  bool differs = false;
};

Run RunRestore(Sheet& sheet, RouterSession& router, Clock& clock, ReporterSwitch* reports,
               SettingsStore& settings, UnsavedChanges& unsaved, const Snapshot& file,
               std::vector<PlannedChange>& plan, bool planning) {
  Desktop& desktop = sheet.desktop();
  WaitWindow wait(desktop, clock);
  wait.ResetProgress();
  wait.SetMessage(planning ? "Please wait a moment while the router's set-up is being read."
                           : "Please wait while the router's set-up is being restored.");
  wait.Show();
  MessageLog log;
  RestoreRunDesktop quiet(log, plan, planning, SaveItems(router));
  Run run;
  {
    std::optional<ReporterSwitch::Redirect> redirect;
    if (reports != nullptr) redirect.emplace(*reports, log);
    // A fresh login, so that output earlier pages left unread cannot
    // disturb the first page's read.
    if (router.LogInAfresh()) {
      RestoreOptions options;
      options.dryRun = planning;
      // The dry run that made the plan has just worked out every change.
      options.checkFirst = false;
      // A dry run remembers nothing.
      options.settings = planning ? nullptr : &settings;
      // The runner notes what the router takes (and what it saves) in the
      // sheet's record.
      options.unsaved = &unsaved;
      options.onSection = [&quiet](const std::string& name) { quiet.section = name; };
      options.onRead = [&wait](std::size_t done, std::size_t total) {
        wait.ShowProgress(done, total);
      };
      run.result = RestoreRouter(router.channel(), clock, log, quiet, file, options);
    } else {
      run.result.readFailed = true;
      run.result.failedPage = "the login";
      run.result.message = log.count() > 0 ? log.messages().front() : std::string();
    }
  }
  wait.Destroy();
  run.differs = quiet.differs;
  return run;
}

std::string Pages(const std::vector<std::string>& pages) {
  std::string text;
  for (const std::string& page : pages) text += (text.empty() ? "" : ", ") + page;
  return text;
}

}  // namespace

void RestoreSnapshotFromMenu(Sheet& sheet, RouterSession& router, Clock& clock,
                             ReporterSwitch* reports, SettingsStore& settings,
                             UnsavedChanges& unsavedChanges) {
  Desktop& desktop = sheet.desktop();
  const std::optional<std::string> name =
      desktop.AskFileName(kCaption, "router-snapshot.txt", FileUse::kOpen);
  if (!name || name->empty()) return;
  std::string error;
  const std::optional<std::string> text = ReadWholeFile(*name, kMaxSnapshotBytes, error);
  std::optional<Snapshot> file;
  SnapshotPlaces places;
  if (text) file = ParseSnapshot(*text, error, &places);
  if (!file) {
    desktop.MessageBox("The snapshot was not restored: " +
                           (text ? *name + " is not a snapshot (" + error + ")" : error) +
                           ". Nothing was sent.",
                       "Error");
    return;
  }
  // The whole file is checked before the router is: the first fault says
  // where it stands.
  if (const std::vector<SnapshotFault> faults = CheckSnapshotFile(*file, &places);
      !faults.empty()) {
    desktop.MessageBox("The snapshot was not restored: " + *name + ":" +
                           std::to_string(faults.front().line) + ": " + faults.front().text +
                           ". Nothing was sent.",
                       "Error");
    return;
  }

  std::vector<PlannedChange> plan;
  const Run planned =
      RunRestore(sheet, router, clock, reports, settings, unsavedChanges, *file, plan, true);
  if (!planned.result.ok) {
    desktop.MessageBox("The snapshot was not restored: " + RestoreFailureText(planned.result) +
                           ". Nothing was sent.",
                       "Error");
    return;
  }
  if (plan.empty()) {
    desktop.MessageBox("The router already holds the set-up in " + *name + ". Nothing was sent.",
                       "Complete");
    return;
  }
  // One list, each page's changes under its name.
  CommandPreview all;
  for (std::size_t i = 0; i < plan.size(); ++i) {
    if (i == 0 || plan[i].section != plan[i - 1].section) {
      all.items.push_back({CommandPreview::Item::Kind::kNote, plan[i].section + ":"});
    }
    all.items.insert(all.items.end(), plan[i].items.begin(), plan[i].items.end());
  }
  if (planned.result.movedTo.empty()) {
    all.items.push_back({CommandPreview::Item::Kind::kNote, "save the configuration:"});
    for (const CommandPreview::Item& item : SaveItems(router)) all.items.push_back(item);
  }
  if (!desktop.ConfirmCommands(all)) return;

  const Run run =
      RunRestore(sheet, router, clock, reports, settings, unsavedChanges, *file, plan, false);
  const RestoreResult& result = run.result;
  if (!result.movedTo.empty()) {
    desktop.MessageBox("The router's set-up is restored from " + *name + ": " +
                           Pages(result.changed) + ". Its LAN address moves to " + result.movedTo +
                           ": once it is there, run Quorvik again, log in at that address and "
                           "restore the snapshot again for the other pages.",
                       "Complete");
    sheet.End();
    return;
  }
  sheet.ReadPagesAgain();
  if (!result.ok) {
    const std::string why = run.differs ? "the router changed after the commands were shown; " : "";
    desktop.MessageBox(
        "The snapshot was not wholly restored: " + why + RestoreFailureText(result) + ".", "Error");
    return;
  }
  std::string done = "The router's set-up is restored from " + *name + ": " +
                     Pages(result.changed) + ". The configuration is saved.";
  for (const std::string& note : result.notes) done += "\n" + note + ".";
  for (const std::string& left : result.notRestored) done += "\nNot restored: " + left + ".";
  desktop.MessageBox(done, result.notRestored.empty() ? "Complete" : "Error");
}

}  // namespace quorvik
