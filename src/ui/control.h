// Control: one control of a form, with its own state, like a real window
// control. Pages copy controls into their fields and fields into controls
// (readForm/showForm); front ends render controls and write user edits back
// into them at once.
#pragma once

#include <array>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace quorvik {

enum class ControlKind {
  kEdit,      // single-line (or multi-line) edit box
  kAddress,   // four-box IPv4 address entry: boxes[0..3]
  kCheck,     // check box
  kRadio,     // radio button; exclusive within its radioGroup
  kButton,    // push button
  kList,      // list view with columns, report style
  kText,      // static text
  kProgress,  // horizontal progress bar
  kPicture,   // static picture (resource name in `picture`)
};

// The kind's name as the text front end prints it ("edit", "check", ...).
// An address prints as "edit", one line per box.
const char* KindName(ControlKind kind);

struct ControlFlags {
  bool digits = false;    // edit accepts digits only
  bool masked = false;    // edit hides its characters (passwords)
  bool readOnly = false;  // edit the user cannot change
  bool defaultButton = false;
  bool centered = false;  // text centred in its box
  bool sunken = false;    // sunken frame (read-only value boxes)
  bool multiline = false;
  bool multiSelect = false;  // list allows several selected rows
  bool labelAbove = false;   // label in the cell above instead of to the left
  bool hidden = false;
};

struct Control {
  // --- from the template ---
  std::string id;  // unique within the form
  ControlKind kind = ControlKind::kText;
  std::string label;       // exactly as the form shows it (button caption, check text, edit label)
  std::string group;       // id of the group box holding it, empty for none
  std::string radioGroup;  // radios: exclusive set; defaults to `group`
  int row = 0, col = 0, rowSpan = 1, colSpan = 1;
  int maxLength = 0;                 // edits: 0 = no limit
  std::vector<std::string> columns;  // lists: column headers
  std::string picture;               // pictures: resource name under resources/
  ControlFlags flags;

  // --- state ---
  bool enabled = true;
  std::string text;                            // edit text; static text's text
  std::array<std::string, 4> boxes;            // address boxes
  bool checked = false;                        // check box, radio button
  std::vector<std::vector<std::string>> rows;  // list rows, one text per column
  std::set<int> selected;                      // selected list rows
  int pos = 0, min = 0, max = 100;             // progress bar

  // --- behaviour (set by the owning dialog) ---
  std::function<void()> onClick;   // buttons, check boxes, radios
  std::function<void()> onChange;  // edits (after the text changed), lists (selection)
};

}  // namespace quorvik
