#include "app/console_sheet.h"

#include "app/about_box.h"
#include "app/discard_changes.h"
#include "app/general_page.h"
#include "app/load_factory_defaults.h"
#include "app/pace_setting.h"
#include "app/restore_snapshot.h"
#include "app/save_snapshot.h"
#include "dialogs/change_runner.h"
#include "dialogs/router_session.h"
#include "lan/dhcp_page.h"
#include "lan/route_page.h"
#include "lan/snmp_page.h"
#include "line/line_page.h"
#include "monitor/monitor_page.h"
#include "platform/settings_store.h"
#include "ui/desktop.h"

namespace quorvik {

namespace {

// The entry a command number runs: each entry answers to its own number and
// the fifteen after it (a script's "menu 17" runs About, as "menu 16" does).
constexpr unsigned kNumbersPerEntry = 16;
constexpr unsigned MenuEntryCommand(unsigned number) {
  return number - number % kNumbersPerEntry;
}

}  // namespace

ConsoleSheet::ConsoleSheet(Desktop& desktop, SheetServices services)
    : Sheet(desktop, kCaption),
      services_(std::move(services)),
      context_{desktop,
               *this,
               services_.router,
               services_.clock,
               services_.settings,
               services_.unsavedChanges,
               services_.lineSession,
               services_.changes,
               services_.lineHistoryFile} {
  // The pages in tab order, one line each.
  AddOwnedPage<GeneralPage>();
  AddOwnedPage<LinePage>();
  AddOwnedPage<RoutePage>();
  AddOwnedPage<DhcpPage>();
  AddOwnedPage<SnmpPage>();
  AddOwnedPage<MonitorPage>();

  AddMenuEntry("", 0);
  AddMenuEntry("&About...", kAboutCommand);
  AddMenuEntry("", 0);
  AddMenuEntry("&LoadDefaultConfiguration", kLoadDefaultsCommand);
  AddMenuEntry("", 0);
  AddMenuEntry("Save Snapshot...", kSaveSnapshotCommand);
  AddMenuEntry("Restore Snapshot...", kRestoreSnapshotCommand);
  AddMenuEntry("Discard Unsaved Changes...", kDiscardCommand);
  if (services_.changes) {
    AddMenuEntry("", 0);
    AddCheckableMenuEntry("&Preview Commands Before Sending", kPreviewCommand,
                          services_.changes->preview);
  }
  AddMenuEntry("", 0);
  AddCheckableMenuEntry(kFastExchangesText, kPaceCommand, services_.router.pace() == Pace::kPrompt);
}

ConsoleSheet::~ConsoleSheet() = default;

void ConsoleSheet::ActivateAfterKeptOpen() {
  RouterSession::MutedReports quiet(services_.router);
  Sheet::ActivateAfterKeptOpen();
}

void ConsoleSheet::RunMenuCommand(unsigned command) {
  switch (MenuEntryCommand(command)) {
    case kAboutCommand: {
      AboutBox about(desktop(), services_.router);
      desktop().RunModal(about);
      break;
    }
    case kLoadDefaultsCommand:
      LoadFactoryDefaults(context_, services_.defaultsFile);
      break;
    case kPreviewCommand:
      if (services_.changes) {
        services_.changes->preview = !services_.changes->preview;
        SetMenuChecked(kPreviewCommand, services_.changes->preview);
        services_.settings.WriteValue(kPreviewSetting, services_.changes->preview ? "1" : "0");
      }
      break;
    case kPaceCommand: {
      const Pace pace = services_.router.pace() == Pace::kPrompt ? Pace::kFixed : Pace::kPrompt;
      services_.router.SetPace(pace);
      SavePace(services_.settings, pace);
      SetMenuChecked(kPaceCommand, pace == Pace::kPrompt);
      break;
    }
    case kSaveSnapshotCommand:
      SaveSnapshotFromMenu(*this, services_.router, services_.clock, services_.channelReports);
      break;
    case kRestoreSnapshotCommand:
      RestoreSnapshotFromMenu(*this, services_.router, services_.clock, services_.channelReports,
                              services_.settings, services_.unsavedChanges);
      break;
    case kDiscardCommand:
      DiscardUnsavedChanges(*this, services_.router, services_.unsavedChanges, services_.changes);
      break;
    default:
      break;
  }
}

}  // namespace quorvik
