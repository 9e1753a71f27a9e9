#include "app/all_controls_sheet.h"

#include "app/caboutdlg.h"
#include "app/cgeneral.h"
#include "app/discard_changes.h"
#include "app/load_factory_defaults.h"
#include "app/restore_snapshot.h"
#include "app/save_snapshot.h"
#include "dialogs/change_runner.h"
#include "lan/cdhcp.h"
#include "lan/croute.h"
#include "lan/csmnp.h"
#include "line/cline.h"
#include "monitor/cmonitor.h"
#include "platform/settings_store.h"
#include "ui/desktop.h"

namespace quorvik {

CAllControlsSheet::CAllControlsSheet(Desktop& desktop, SheetServices services)
    : Sheet(desktop, kCaption),
      services_(std::move(services)),
      context_{desktop,
               *this,
               services_.channel,
               services_.clock,
               services_.settings,
               services_.unsavedChanges,
               services_.lineSession,
               services_.changes} {
  // The pages in tab order, one line each.
  AddOwnedPage<CGENERAL>();
  AddOwnedPage<CLINE>();
  AddOwnedPage<CROUTE>();
  AddOwnedPage<CDHCP>();
  AddOwnedPage<CSMNP>();
  AddOwnedPage<CMONITOR>();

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
}

CAllControlsSheet::~CAllControlsSheet() = default;

void CAllControlsSheet::OnSysCommand(unsigned command) {
  switch (command & ~0xFu) {
    case kAboutCommand: {
      CABOUTDLG about(desktop(), services_.channel);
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
    case kSaveSnapshotCommand:
      SaveSnapshotFromMenu(*this, services_.channel, services_.clock, services_.channelReports);
      break;
    case kRestoreSnapshotCommand:
      RestoreSnapshotFromMenu(*this, services_.channel, services_.clock, services_.channelReports,
                              services_.settings, services_.unsavedChanges);
      break;
    case kDiscardCommand:
      DiscardUnsavedChanges(*this, services_.channel, services_.clock, services_.unsavedChanges,
                            services_.changes);
      break;
    default:
      break;
  }
}

}  // namespace quorvik
