// Control actions of the text front end: finding a control by the name a
// script gives, and doing to it what a person would do with the keyboard
// and mouse, with the same limits a real window control has.
//
// A name is a control's id, or its label exactly as the form shows it, or
// "GROUP/LABEL" (GROUP being the group box's caption) where the label alone
// is not unique. Every refusal throws ScriptError with a message for the
// script's author; nothing is changed then and no handler runs.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "ui/dialog.h"

namespace quorvik {

struct ScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

Control& FindControl(Form& form, const std::string& name);

// Types `text` into an edit box, replacing its text, then runs its
// onChange. A digits-only box refuses anything but digits; a single-line box
// refuses control characters (they cannot be typed into one); text longer
// than the box's limit is refused ("\"User Name\" holds at most 63
// characters"), never cut short: a script cannot see where it stopped.
void TypeIntoEdit(Control& control, const std::string& text);

// Types into box `box` (1..4) of an address, or fills all four boxes from
// "A.B.C.D"; each box takes up to three digits (more is refused, as above).
// Then runs onChange once.
void TypeIntoAddressBox(Control& control, int box, const std::string& text);
void TypeAddress(Control& control, const std::string& dotted);

// Presses a push button, toggles a check box or selects a radio button, and
// runs its handler, as a mouse click does.
void ClickControl(Dialog& dialog, Control& control);

// Selects exactly these rows (from 0) of a list, none when empty, then runs
// the list's onChange. More than one row needs a multi-select list.
void SelectRows(Control& control, const std::vector<int>& rows);

}  // namespace quorvik
