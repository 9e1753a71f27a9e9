#include "app/discard_changes.h"

#include "dialogs/change_runner.h"
#include "dialogs/router_session.h"
#include "dialogs/unsaved_changes.h"
#include "dialogs/wait_window.h"
#include "ui/desktop.h"
#include "ui/dialog.h"

namespace quorvik {

Script DiscardScript() {
  return Script().Restart();
}

std::string DiscardRefusedText(const ScriptOutcome& outcome) {
  return "The unsaved changes were not discarded: the router refused the line \"" +
         ShownLine(outcome.refusedLine) + "\", answering \"" + outcome.refusal +
         "\". Its set-up is as it was, the changes included.";
}

void DiscardUnsavedChanges(Sheet& sheet, RouterSession& router, UnsavedChanges& unsavedChanges,
                           const ChangeSettings* changes) {
  Desktop& desktop = sheet.desktop();
  if (!desktop.AskYesNo(kDiscardQuestion, "Warning")) return;

  // A fresh login first, so that output earlier pages left unread cannot
  // disturb the restart. The boxes below are this action's own.
  Script script;
  // The restart's wait moves the bar itself, from 4 of 10 to 9 of 10.
  script.Step().Reconnect(0).Step(3).Append(DiscardScript()).Step();
  ChangeOptions options =
      ChangeOptions::Waiting("Please wait while the router restarts without saving.");
  options.failureBox = false;
  ChangeAction action(desktop, router, unsavedChanges, changes, options);
  if (!action.Confirm(script)) return;
  action.Run(script);
  const ScriptOutcome outcome = action.Finish();

  if (!outcome.ok && outcome.failed.kind == ScriptStep::Kind::kReconnect) {
    desktop.MessageBox(
        "The unsaved changes were not discarded: Quorvik could not log in to the router, so "
        "nothing was sent.",
        "Error");
    return;
  }
  if (!outcome.refusedLine.empty()) {
    desktop.MessageBox(DiscardRefusedText(outcome), "Error");
    return;
  }
  // The runner has cleared UnsavedChanges: the router took the restart.
  if (!outcome.ok) {
    desktop.MessageBox(
        "The router was told to restart without saving, but Quorvik could not log in to it "
        "again. Check the router, then run the Quorvik again.",
        "Error");
    return;
  }
  sheet.ReadPagesAgain();
  desktop.MessageBox("The unsaved changes are discarded: the router is back with its saved set-up.",
                     "Complete");
}

}  // namespace quorvik
