// A page's form as a snapshot section, and a section back into a form.
//
// A SectionSpec names the controls of one form that hold the router's
// values (every value control, or the ones it lists) and which of them are
// secrets. Each becomes one entry, in the form's own order, keyed as the
// form labels it (FieldKey):
//   edit, address  its label without the trailing ':' and spaces
//                  ("VPI :" is "VPI"); the text, or the four boxes joined
//                  by '.' ("" when all four are empty);
//   check box      its label; "on" or "off";
//   radio group    the caption of the group box the buttons stand in;
//                  the label of the selected button, "" for none;
//   list           its column headers joined by " | "; one entry per row,
//                  the row's cells in column order.
// A label the form leaves empty gives the control's id as its key.
//
// Secrets: a masked edit, and the list cells a SecretCell names, hold
// kSecretMask in a section made without them (an empty secret stays
// empty: there is nothing to hide).
//
// FillForm is the reverse, for a page that is to show a file's values: it
// sets the controls' state only (no handler runs) and leaves a control
// whose value is kSecretMask, or a list cell, as it is.
#pragma once

#include <string>
#include <vector>

#include "app/snapshot_text.h"
#include "ui/form.h"

namespace quorvik {

struct SectionSpec {
  std::string name;  // the section, one of kSnapshotSections
  // The controls that make the section (a radio button stands for its
  // radio group); empty: every edit, address, check box, radio group and
  // list of the form that is not hidden.
  std::vector<std::string> ids;
  // Cell `cell` of a row whose cell `column` reads `when` is a secret.
  struct SecretCell {
    int column;
    std::string when;
    int cell;
  };
  std::vector<SecretCell> secretCells;
};

enum class Secrets { kMasked, kIncluded };

// The controls a spec names, in form order, one per radio group.
std::vector<const Control*> SpecControls(const Form& form, const SectionSpec& spec);

// The key an entry of this control has.
std::string FieldKey(const Form& form, const Control& control);

SnapshotSection SectionFromForm(const Form& form, const SectionSpec& spec, Secrets secrets);

// Sets each control the spec names from the section's entry of its key:
// edits, addresses, check boxes and radio groups; a list's rows are set
// from its entries when `lists` is true. False with `error` set (naming the
// key) for a missing key or a value the control cannot show; the form is
// then left unchanged. `changed` receives the ids of the controls whose
// state changed, in form order (a radio group as its selected button).
bool FillForm(Form& form, const SectionSpec& spec, const SnapshotSection& section, bool lists,
              std::vector<std::string>& changed, std::string& error);

}  // namespace quorvik
