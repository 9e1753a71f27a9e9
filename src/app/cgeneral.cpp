#include "app/cgeneral.h"

#include "channel/command_channel.h"
#include "dialogs/cwaitdlg.h"
#include "dialogs/unsaved_changes.h"
#include "ui/desktop.h"

namespace quorvik {

CGENERAL::CGENERAL(Desktop& desktop, Sheet& sheet, CommandChannel& channel, Clock& clock,
                   const UnsavedChanges& unsavedChanges)
    : Page(desktop, Form::Load("CGENERAL")),
      sheet_(sheet),
      channel_(channel),
      clock_(clock),
      unsavedChanges_(unsavedChanges) {}

void CGENERAL::OnInitDialog() {
  sheet_.CancelToClose();
}

void CGENERAL::OnOK() {
  if (!unsavedChanges_.value) return;
  CWAITDLG wait(desktop(), clock_);
  wait.ResetProgress();
  wait.SetMessage("Please wait a moment while config is being saved.");
  wait.Show();
  wait.StepProgress();
  desktop().Repaint(wait);
  // A fresh login, so that output earlier pages left unread cannot disturb
  // the save.
  channel_.ReconnectRouter(0);
  for (int i = 0; i < 3; ++i) wait.StepProgress();
  channel_.SaveRouterConfig();
  wait.FinishProgress();
  wait.Destroy();
}

}  // namespace quorvik
