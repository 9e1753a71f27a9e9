#include "app/snapshot_form.h"

#include <algorithm>
#include <set>

namespace quorvik {
namespace {

constexpr char kOn[] = "on";
constexpr char kOff[] = "off";

bool IsValueKind(ControlKind kind) {
  switch (kind) {
    case ControlKind::kEdit:
    case ControlKind::kAddress:
    case ControlKind::kCheck:
    case ControlKind::kRadio:
    case ControlKind::kList:
      return true;
    default:
      return false;
  }
}

bool Named(const SectionSpec& spec, const Form& form, const Control& control) {
  if (spec.ids.empty()) return IsValueKind(control.kind) && !control.flags.hidden;
  for (const std::string& id : spec.ids) {
    if (id == control.id) return true;
    const Control* listed = form.Find(id);
    if (control.kind == ControlKind::kRadio && listed != nullptr &&
        listed->kind == ControlKind::kRadio && listed->radioGroup == control.radioGroup) {
      return true;
    }
  }
  return false;
}

std::vector<const Control*> RadiosOf(const Form& form, const Control& radio) {
  std::vector<const Control*> group;
  for (const Control& c : form.controls()) {
    if (c.kind == ControlKind::kRadio && c.radioGroup == radio.radioGroup) group.push_back(&c);
  }
  return group;
}

std::string JoinBoxes(const std::array<std::string, 4>& boxes) {
  if (std::all_of(boxes.begin(), boxes.end(), [](const std::string& b) { return b.empty(); })) {
    return {};
  }
  return boxes[0] + "." + boxes[1] + "." + boxes[2] + "." + boxes[3];
}

bool SplitBoxes(const std::string& value, std::array<std::string, 4>& boxes) {
  if (value.empty()) {
    boxes = {};
    return true;
  }
  std::size_t start = 0;
  for (int i = 0; i < 4; ++i) {
    const std::size_t dot = value.find('.', start);
    if ((dot == std::string::npos) != (i == 3)) return false;
    boxes[i] = value.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    start = dot + 1;
  }
  return true;
}

std::string ShownValue(const Form& form, const Control& control) {
  switch (control.kind) {
    case ControlKind::kAddress:
      return JoinBoxes(control.boxes);
    case ControlKind::kCheck:
      return control.checked ? kOn : kOff;
    case ControlKind::kRadio:
      for (const Control* radio : RadiosOf(form, control)) {
        if (radio->checked) return radio->label;
      }
      return {};
    default:
      return control.text;
  }
}

bool SecretCellOf(const SectionSpec& spec, const std::vector<std::string>& row, int cell) {
  for (const SectionSpec::SecretCell& secret : spec.secretCells) {
    if (secret.cell == cell && secret.column >= 0 &&
        static_cast<std::size_t>(secret.column) < row.size() && row[secret.column] == secret.when) {
      return true;
    }
  }
  return false;
}

std::string Masked(const std::string& value, bool secret, Secrets secrets) {
  return secret && secrets == Secrets::kMasked && !value.empty() ? kSecretMask : value;
}

}  // namespace

std::vector<const Control*> SpecControls(const Form& form, const SectionSpec& spec) {
  std::vector<const Control*> controls;
  std::set<std::string> radioGroups;
  for (const Control& c : form.controls()) {
    if (!Named(spec, form, c)) continue;
    if (c.kind == ControlKind::kRadio && !radioGroups.insert(c.radioGroup).second) continue;
    controls.push_back(&c);
  }
  return controls;
}

std::string FieldKey(const Form& form, const Control& control) {
  std::string key;
  if (control.kind == ControlKind::kRadio) {
    const GroupBox* group = form.FindGroup(control.group);
    key = group != nullptr ? group->caption : control.radioGroup;
  } else if (control.kind == ControlKind::kList) {
    for (std::size_t i = 0; i < control.columns.size(); ++i) {
      key += (i > 0 ? " | " : "") + control.columns[i];
    }
  } else {
    key = control.label;
    while (!key.empty() && (key.back() == ':' || key.back() == ' ')) key.pop_back();
  }
  return key.empty() ? control.id : key;
}

SnapshotSection SectionFromForm(const Form& form, const SectionSpec& spec, Secrets secrets) {
  SnapshotSection section{spec.name, {}};
  for (const Control* control : SpecControls(form, spec)) {
    const std::string key = FieldKey(form, *control);
    if (control->kind != ControlKind::kList) {
      section.AddValue(key, Masked(ShownValue(form, *control), control->flags.masked, secrets));
      continue;
    }
    for (const std::vector<std::string>& row : control->rows) {
      std::vector<std::string> cells = row;
      for (std::size_t i = 0; i < cells.size(); ++i) {
        cells[i] = Masked(cells[i], SecretCellOf(spec, row, static_cast<int>(i)), secrets);
      }
      section.AddRow(key, cells);
    }
  }
  return section;
}

bool FillForm(Form& form, const SectionSpec& spec, const SnapshotSection& section, bool lists,
              std::vector<std::string>& changed, std::string& error) {
  // Worked out on a copy, so that a refusal leaves the form as it was.
  Form filled = form;
  std::vector<std::string> ids;
  for (const Control* named : SpecControls(form, spec)) {
    Control& control = filled[named->id];
    const std::string key = FieldKey(form, control);
    if (control.kind == ControlKind::kList) {
      if (!lists) continue;
      const auto rows = section.Rows(key);
      std::vector<std::vector<std::string>> fresh;
      for (const auto& row : rows) {
        if (row.size() != control.columns.size()) {
          error = "a row of \"" + key + "\" has " + std::to_string(row.size()) +
                  " cells instead of " + std::to_string(control.columns.size());
          return false;
        }
        fresh.push_back(row);
      }
      if (fresh != control.rows) {
        control.rows = std::move(fresh);
        control.selected.clear();
        ids.push_back(control.id);
      }
      continue;
    }
    const std::optional<std::string> value = section.Value(key);
    if (!value) {
      error = "[" + section.name + "] has no \"" + key + "\"";
      return false;
    }
    if (*value == kSecretMask) continue;
    const auto refuse = [&](const char* what) {
      error = "\"" + key + " = " + EncodeValue(*value) + "\" " + what;
      return false;
    };
    switch (control.kind) {
      case ControlKind::kAddress: {
        std::array<std::string, 4> boxes;
        if (!SplitBoxes(*value, boxes)) return refuse("is no address of four boxes A.B.C.D");
        if (boxes != control.boxes) {
          control.boxes = boxes;
          ids.push_back(control.id);
        }
        break;
      }
      case ControlKind::kCheck: {
        if (*value != kOn && *value != kOff) return refuse("is neither on nor off");
        const bool checked = *value == kOn;
        if (checked != control.checked) {
          control.checked = checked;
          ids.push_back(control.id);
        }
        break;
      }
      case ControlKind::kRadio: {
        const Control* chosen = nullptr;
        for (const Control* radio : RadiosOf(filled, control)) {
          if (radio->label == *value) chosen = radio;
        }
        if (chosen == nullptr && !value->empty()) return refuse("names no button of the group");
        const std::string was = ShownValue(filled, control);
        if (was == *value) break;
        for (const Control* radio : RadiosOf(filled, control)) filled[radio->id].checked = false;
        if (chosen != nullptr) {
          filled[chosen->id].checked = true;
          ids.push_back(chosen->id);
        }
        break;
      }
      default:
        if (*value != control.text) {
          control.text = *value;
          ids.push_back(control.id);
        }
        break;
    }
  }
  // State only, control by control: the page's bindings and handlers hold
  // references to its own controls, which a whole-form assignment would
  // leave pointing at freed storage.
  for (const Control& from : filled.controls()) {
    Control& to = form[from.id];
    to.text = from.text;
    to.boxes = from.boxes;
    to.checked = from.checked;
    to.rows = from.rows;
    to.selected = from.selected;
  }
  changed = std::move(ids);
  return true;
}

}  // namespace quorvik
