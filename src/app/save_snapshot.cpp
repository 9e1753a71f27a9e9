#include "app/save_snapshot.h"

#include <optional>
#include <string>

#include "app/snapshot_reader.h"
#include "channel/reporter_switch.h"
#include "dialogs/router_session.h"
#include "dialogs/wait_window.h"
#include "platform/whole_file.h"
#include "ui/desktop.h"
#include "ui/dialog.h"

namespace quorvik {
namespace {

// A channel message ends in its own line end; the box adds its own.
std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

}  // namespace

void SaveSnapshotFromMenu(Sheet& sheet, RouterSession& router, Clock& clock,
                          ReporterSwitch* reports) {
  Desktop& desktop = sheet.desktop();
  const std::optional<std::string> file =
      desktop.AskFileName("Save Snapshot", "router-snapshot.txt", FileUse::kSave);
  if (!file || file->empty()) return;
  // A file that would not be written is said before the router is read.
  if (const std::string why = WholeFileUnwritable(*file); !why.empty()) {
    desktop.MessageBox("The snapshot was not saved: " + why + ".", "Error");
    return;
  }

  WaitWindow wait(desktop, clock);
  wait.ResetProgress();
  wait.SetMessage("Please wait a moment while the router's set-up is being read.");
  wait.Show();
  MessageLog log;
  SnapshotReading reading;
  {
    std::optional<ReporterSwitch::Redirect> redirect;
    if (reports != nullptr) redirect.emplace(*reports, log);
    // A fresh login, so that output earlier pages left unread cannot
    // disturb the first page's read.
    if (router.LogInAfresh()) {
      reading = ReadRouterSnapshot(
          router.channel(), clock, log, Secrets::kMasked,
          [&wait](std::size_t done, std::size_t total) { wait.ShowProgress(done, total); });
    } else {
      reading.failedSection = "the login";
      reading.message = log.count() > 0 ? log.messages().front() : std::string();
    }
  }
  wait.Destroy();

  if (!reading.snapshot) {
    const std::string why = reading.message.empty() ? "" : " (" + Trimmed(reading.message) + ")";
    desktop.MessageBox("The snapshot was not saved: reading \"" + reading.failedSection +
                           "\" failed" + why + ". Nothing was written.",
                       "Error");
    return;
  }
  std::string error;
  if (!WriteWholeFile(*file, FormatSnapshot(*reading.snapshot), false, error)) {
    desktop.MessageBox("The snapshot was not saved: " + error + ".", "Error");
    return;
  }
  desktop.MessageBox("The router's set-up is saved in " + *file + ".", "Complete");
}

}  // namespace quorvik
