#include "frontends/text/control_actions.h"

#include <algorithm>

namespace quorvik {
namespace {

constexpr std::size_t kAddressBoxDigits = 3;

std::string Describe(const Form& form, const Control& control) {
  const std::string path = form.PathOf(control);
  return "\"" + (path.empty() ? control.id : path) + "\"";
}

std::string Describe(const Control& control) {
  return "\"" + (control.label.empty() ? control.id : control.label) + "\"";
}

// The control as a message about what it holds names it: its label
// without the colon that ends it ("User Name" for "User Name:").
std::string Named(const Control& control) {
  std::string name = control.label.empty() ? control.id : control.label;
  while (!name.empty() && (name.back() == ':' || name.back() == ' ')) name.pop_back();
  return "\"" + name + "\"";
}

void RequireUsable(const Control& control) {
  if (control.flags.hidden) throw ScriptError(Describe(control) + " is not shown");
  if (!control.enabled) throw ScriptError(Describe(control) + " is disabled");
}

bool AllDigits(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7f;
}

void RequireTypable(const Control& control, const std::string& text) {
  for (char c : text) {
    const bool lineBreak = c == '\r' || c == '\n' || c == '\t';
    if (IsControl(c) && !(control.flags.multiline && lineBreak)) {
      throw ScriptError(Describe(control) + " takes no control characters");
    }
  }
}

void RequireKind(const Control& control, ControlKind kind, const char* verb) {
  if (control.kind != kind) {
    throw ScriptError(Describe(control) + " is a " + KindName(control.kind) + ": cannot " + verb +
                      " it");
  }
}

}  // namespace

Control& FindControl(Form& form, const std::string& name) {
  if (Control* byId = form.Find(name)) return *byId;
  std::vector<Control*> byLabel;
  for (Control& c : form.controls()) {
    if (c.label == name) byLabel.push_back(&c);
  }
  if (byLabel.size() == 1) return *byLabel.front();
  for (Control& c : form.controls()) {
    if (!c.group.empty() && form.PathOf(c) == name) return c;
  }
  if (byLabel.size() > 1) {
    throw ScriptError("\"" + name + "\" is not unique in \"" + form.caption() +
                      "\": use GROUP/LABEL, such as " + Describe(form, *byLabel.front()));
  }
  throw ScriptError("no control \"" + name + "\" in \"" + form.caption() + "\"");
}

void TypeIntoEdit(Control& control, const std::string& text) {
  RequireKind(control, ControlKind::kEdit, "type into");
  RequireUsable(control);
  if (control.flags.readOnly) throw ScriptError(Describe(control) + " is read-only");
  RequireTypable(control, text);
  if (control.flags.digits && !AllDigits(text)) {
    throw ScriptError(Describe(control) + " takes digits only");
  }
  // A person cannot type past the box's limit and sees where the text
  // stopped; a script cannot see, so a text the box cannot hold is refused
  // rather than cut short.
  if (control.maxLength > 0 && text.size() > static_cast<std::size_t>(control.maxLength)) {
    throw ScriptError(Named(control) + " holds at most " + std::to_string(control.maxLength) +
                      " characters");
  }
  control.text = text;
  if (control.onChange) control.onChange();
}

namespace {

std::string AddressBoxText(const Control& control, const std::string& text) {
  if (!AllDigits(text)) throw ScriptError(Describe(control) + " boxes take digits only");
  if (text.size() > kAddressBoxDigits) {
    throw ScriptError(Named(control) + " boxes hold at most " + std::to_string(kAddressBoxDigits) +
                      " digits");
  }
  return text;
}

}  // namespace

void TypeIntoAddressBox(Control& control, int box, const std::string& text) {
  RequireKind(control, ControlKind::kAddress, "type an address box of");
  RequireUsable(control);
  if (box < 1 || box > 4) throw ScriptError("address boxes are numbered 1 to 4");
  control.boxes[box - 1] = AddressBoxText(control, text);
  if (control.onChange) control.onChange();
}

void TypeAddress(Control& control, const std::string& dotted) {
  RequireKind(control, ControlKind::kAddress, "type an address into");
  RequireUsable(control);
  std::array<std::string, 4> boxes;
  std::size_t start = 0;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const std::size_t dot = dotted.find('.', start);
    if ((dot == std::string::npos) != (i == boxes.size() - 1)) {
      throw ScriptError(Describe(control) + " takes A.B.C.D, or a box number and its text");
    }
    boxes[i] = AddressBoxText(control, dotted.substr(start, dot - start));
    start = dot + 1;
  }
  control.boxes = std::move(boxes);
  if (control.onChange) control.onChange();
}

void ClickControl(Dialog& dialog, Control& control) {
  if (control.kind != ControlKind::kButton && control.kind != ControlKind::kCheck &&
      control.kind != ControlKind::kRadio) {
    throw ScriptError(Describe(control) + " is a " + KindName(control.kind) +
                      ": only buttons, check boxes and radio buttons can be clicked");
  }
  RequireUsable(control);
  dialog.Click(control.id);
}

void SelectRows(Control& control, const std::vector<int>& rows) {
  RequireKind(control, ControlKind::kList, "select rows of");
  RequireUsable(control);
  std::set<int> selected(rows.begin(), rows.end());
  if (selected.size() > 1 && !control.flags.multiSelect) {
    throw ScriptError(Describe(control) + " takes one row at a time");
  }
  for (int row : selected) {
    if (row < 0 || row >= static_cast<int>(control.rows.size())) {
      throw ScriptError(Describe(control) + " has no row " + std::to_string(row) + " (it has " +
                        std::to_string(control.rows.size()) + ")");
    }
  }
  control.selected = std::move(selected);
  if (control.onChange) control.onChange();
}

}  // namespace quorvik
