#include "app/general_page.h"

#include "dialogs/change_runner.h"
#include "dialogs/router_session.h"
#include "dialogs/script_run.h"
#include "dialogs/unsaved_changes.h"
#include "dialogs/wait_window.h"
#include "ui/desktop.h"

namespace quorvik {

GeneralPage::GeneralPage(const PageContext& context)
    : Page(context.desktop, Form::Load("GeneralPage")),
      context_(context),
      sheet_(context.sheet),
      unsavedChanges_(context.unsavedChanges) {}

void GeneralPage::Opened() {
  sheet_.NoLongerCancellable();
}

void GeneralPage::Closing() {
  if (!unsavedChanges_.value) return;
  std::optional<ScriptOutcome> outcome;
  {
    // The question below says what a failed save means: the login's or the
    // save's own boxes would only ask the person the same thing twice.
    RouterSession::MutedReports quiet(context_.router);
    outcome = Save();
  }
  // A preview the person cancelled is their choice not to save.
  if (!outcome || outcome->ok) return;
  if (!desktop().AskYesNo(kNotSavedQuestion, "Warning")) sheet_.KeepOpen();
}

Script GeneralPage::SaveScript() {
  Script save;
  save.Step().Reconnect(0).Step(3).Save().Step(WaitWindow::kFinishSteps);
  return save;
}

std::optional<ScriptOutcome> GeneralPage::Save() {
  // A fresh login, so that output earlier pages left unread cannot disturb
  // the save. The run stops at a login that fails: the router is gone, and
  // the save could only fail again.
  const Script save = SaveScript();
  ChangeOptions options =
      ChangeOptions::Waiting("Please wait a moment while config is being saved.");
  options.failureBox = false;
  return RunChange(context_, save, options);
}

}  // namespace quorvik
