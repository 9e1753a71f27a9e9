#include "app/cgeneral.h"

#include "channel/command_channel.h"
#include "dialogs/change_runner.h"
#include "dialogs/cwaitdlg.h"
#include "dialogs/script_run.h"
#include "dialogs/unsaved_changes.h"
#include "ui/desktop.h"

namespace quorvik {

CGENERAL::CGENERAL(const PageContext& context)
    : Page(context.desktop, Form::Load("CGENERAL")),
      context_(context),
      sheet_(context.sheet),
      unsavedChanges_(context.unsavedChanges) {}

void CGENERAL::OnInitDialog() {
  sheet_.CancelToClose();
}

void CGENERAL::OnOK() {
  if (!unsavedChanges_.value) return;
  // A fresh login, so that output earlier pages left unread cannot disturb
  // the save. The channel shows every failure; the sheet closes whatever
  // the outcome.
  Script save;
  save.Step().Reconnect(0).Step(3).Save().Step(CWAITDLG::kFinishSteps);
  ChangeOptions options = ChangeOptions::Waiting("Please wait a moment while config is being saved.");
  options.policy = ScriptPolicy::kGoOn;
  options.failureBox = false;
  RunChange(context_, save, options);
}

}  // namespace quorvik
