// DiscardUnsavedChanges: the window menu's "Discard Unsaved Changes...".
//
// The router runs the changes the pages apply at once but keeps them only
// in its running set-up until "config save" (which the sheet's Close
// sends); a restart without a save brings back the set-up it last saved.
// After a Yes to the question (caption "Warning"; No is the default, as for
// every question), the Wait window shows while the console logs in afresh
// and restarts the router ("restart", the 15 s wait, the login again), and
// never sends "config save". Then UnsavedChanges is cleared, so Close saves
// nothing, the pages read the router again (Sheet::ReadPagesAgain: the
// open page at once) and a box captioned "Complete" says it is done.
//
// When the fresh login fails nothing is sent: UnsavedChanges stays and a
// box captioned "Error" says so. So it does when the router refuses
// "restart" (it stays up with its running set-up, the changes included). When the login after the
// restart fails, the router has dropped the changes all the same: UnsavedChanges is cleared, no
// page is read, and the box says to log in again.
#pragma once

#include <string>

#include "dialogs/script_run.h"

namespace quorvik {

struct ChangeSettings;

class RouterSession;
class Sheet;
struct UnsavedChanges;

inline constexpr char kDiscardQuestion[] =
    "Discard the unsaved changes?\n"
    "The router restarts without saving, back to its saved set-up (about 20 s).";

// The restart without a save, on a channel that is logged in: "restart",
// the 15 s wait and the login again.
Script DiscardScript();

// The box's text when the router refused the restart (outcome.refusedLine
// and outcome.refusal set).
std::string DiscardRefusedText(const ScriptOutcome& outcome);

// The restart goes through the change runner (previewed when `changes`
// asks for it; a cancelled preview sends nothing and keeps UnsavedChanges).
void DiscardUnsavedChanges(Sheet& sheet, RouterSession& router, UnsavedChanges& unsavedChanges,
                           const ChangeSettings* changes = nullptr);

}  // namespace quorvik
