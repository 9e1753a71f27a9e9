// ChangeAction and RunChange: the one way every action that writes to the
// router sends its lines.
//
// A page builds its change as a Script (script_run.h) and hands it here.
// The runner owns, for every change alike:
// - the preview: when the person asked for it (ChangeSettings), the
//   "Commands to Send" dialog lists every command line the script will send
//   (secrets as "********") and short notes for its other steps, before
//   anything is sent; Cancel sends nothing. A dry run shows it and cancels.
// - the Wait window's whole life, where the action shows one;
// - the run itself (the fresh login is the script's first step), which
//   stops at the first line not sent, not answered or refused;
// - the one failure box (caption "Error"), secrets masked;
// - the UnsavedChanges rule (the record's only writer, unsaved_changes.h):
//   set when the router has taken a change. For a
//   script that runs a batch that is "batch execute" (its answer taken
//   without a refusal; a "batch execute" that was sent but never answered
//   does not count: the box says it is not known whether the router ran
//   it, and the pages show what it holds); for any other script, the first
//   change line the router answered
//   without a refusal (a one-line change's reply, or the answers read before
//   the next step; an answer holding one of the line's own refusing answers,
//   Script::RefusedWhen, is a refusal too). A save, a login or a restart
//   alone sets nothing; a save step the router confirmed clears it, and so
//   does a restart step the router took (not refused: it drops what it had
//   not saved), when no change was taken after it (the runner tells this
//   from the kind of step, Script::Save and Script::Restart).
//
// An action made of several scripts (the Line Apply with a LAN change, around
// its notice) confirms the whole once, then runs its parts in one action.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "dialogs/script_run.h"
#include "dialogs/wait_window.h"
#include "ui/desktop.h"

namespace quorvik {

class Clock;
class CommandChannel;
class RouterSession;
struct PageContext;
struct UnsavedChanges;

// How the person wants changes sent, for the whole run.
struct ChangeSettings {
  bool preview = false;  // show "Commands to Send" before each change
  bool dryRun = false;   // show each change's commands and send none
  // Told, as each change ends, when the router refused one of its lines
  // (quorvik-cli's run ends with its own status then); empty: nobody asks.
  std::function<void(const ScriptOutcome&)> refused = nullptr;
};

struct ChangeOptions {
  bool waitWindow = false;  // the action shows the Wait window while it runs
  std::string waitMessage;  // its message line
  ScriptPolicy policy = ScriptPolicy::kStopAtFirstFailure;
  bool failureBox = true;  // the runner shows the one box when the run fails
  // False for a line a page sends on its own to keep the router as it
  // showed it (the DHCP page's relay reset as it opens): no change of the
  // person's, so nothing for Close to save.
  bool marksUnsaved = true;

  // An action that shows the Wait window with this message (none: the
  // window's own).
  static ChangeOptions Waiting(std::string message = {}) {
    ChangeOptions options;
    options.waitWindow = true;
    options.waitMessage = std::move(message);
    return options;
  }
  // An action that shows its own box when it fails.
  static ChangeOptions OwnFailureBox() {
    ChangeOptions options;
    options.failureBox = false;
    return options;
  }
};

// What the preview of a script lists: its command lines and notes.
CommandPreview PreviewOf(const Script& script, const CommandChannel& channel);
CommandPreview PreviewOf(const Script& script, const RouterSession& router);

class ChangeAction {
 public:
  ChangeAction(Desktop& desktop, CommandChannel& channel, Clock& clock, UnsavedChanges& unsaved,
               const ChangeSettings* settings, ChangeOptions options);
  ChangeAction(Desktop& desktop, RouterSession& router, UnsavedChanges& unsaved,
               const ChangeSettings* settings, ChangeOptions options);
  ChangeAction(const PageContext& context, ChangeOptions options);
  ~ChangeAction();
  ChangeAction(const ChangeAction&) = delete;
  ChangeAction& operator=(const ChangeAction&) = delete;

  // The preview of everything the action will send, when it is on. False
  // when the person cancelled it (or on a dry run): then nothing may be sent.
  bool Confirm(const Script& whole);
  // Runs one part (the Wait window appears at the first); the outcome so
  // far, earlier parts included. A failed part leaves the rest unrun, but
  // for a going-on part (ScriptPolicy::kGoOn), which runs all the same.
  const ScriptOutcome& Run(const Script& part);
  // The same with a policy of its own for this part, and (marksUnsaved
  // false) lines that change nothing Close would save (a line retrain).
  const ScriptOutcome& Run(const Script& part, ScriptPolicy policy, bool marksUnsaved = true);
  // Closes the Wait window and, when the run failed, shows the one box.
  const ScriptOutcome& Finish();

  const ScriptOutcome& outcome() const { return outcome_; }
  WaitWindow& wait() { return wait_; }

 private:
  Desktop& desktop_;
  CommandChannel& channel_;
  UnsavedChanges& unsaved_;
  const ChangeSettings* settings_;
  ChangeOptions options_;
  WaitWindow wait_;
  ScriptOutcome outcome_;
  bool runsBatch_ = false;  // the whole action runs a batch
  bool started_ = false;
  bool finished_ = false;
};

// Confirm, Run and Finish for an action of one script: nullopt when the
// preview was cancelled (nothing sent, nothing shown after it).
std::optional<ScriptOutcome> RunChange(const PageContext& context, const Script& script,
                                       ChangeOptions options = {});

}  // namespace quorvik
