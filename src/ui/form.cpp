#include "ui/form.h"

#include <algorithm>
#include <charconv>

#include "platform/escape.h"

namespace quorvik {

const char* KindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::kEdit:
    case ControlKind::kAddress:
      return "edit";
    case ControlKind::kCheck:
      return "check";
    case ControlKind::kRadio:
      return "radio";
    case ControlKind::kButton:
      return "button";
    case ControlKind::kList:
      return "list";
    case ControlKind::kText:
      return "text";
    case ControlKind::kProgress:
      return "progress";
    case ControlKind::kPicture:
      return "picture";
  }
  return "text";
}

namespace {

bool ParseKind(std::string_view word, ControlKind& kind) {
  static const std::pair<std::string_view, ControlKind> kKinds[] = {
      {"edit", ControlKind::kEdit},       {"address", ControlKind::kAddress},
      {"check", ControlKind::kCheck},     {"radio", ControlKind::kRadio},
      {"button", ControlKind::kButton},   {"list", ControlKind::kList},
      {"text", ControlKind::kText},       {"progress", ControlKind::kProgress},
      {"picture", ControlKind::kPicture},
  };
  for (const auto& [name, k] : kKinds) {
    if (word == name) {
      kind = k;
      return true;
    }
  }
  return false;
}

int ToInt(const std::string& value, int lineNo) {
  int result = 0;
  auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), result);
  if (ec != std::errc() || ptr != value.data() + value.size()) {
    throw FormError("line " + std::to_string(lineNo) + ": not a number: " + value);
  }
  return result;
}

std::vector<std::string> SplitBar(const std::string& text) {
  std::vector<std::string> parts;
  std::string::size_type start = 0;
  while (true) {
    auto bar = text.find('|', start);
    parts.push_back(text.substr(start, bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return parts;
}

}  // namespace

std::vector<std::string> SplitWords(std::string_view line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t') {
      ++i;
      continue;
    }
    std::string word;
    bool quoted = false;
    // A word runs to the next unquoted space; quotes may start mid-word
    // (key="value with spaces").
    while (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t'))) {
      char c = line[i++];
      if (c == '"') {
        quoted = !quoted;
        continue;
      }
      if (quoted && c == '\\') {
        if (i >= line.size()) throw FormError("unterminated escape");
        char e = line[i++];
        switch (e) {
          case 'n':
            word += '\n';
            break;
          case 'r':
            word += '\r';
            break;
          case 't':
            word += '\t';
            break;
          case '\\':
            word += '\\';
            break;
          case '"':
            word += '"';
            break;
          case 'x': {
            int hi = i < line.size() ? HexDigitValue(line[i]) : -1;
            int lo = i + 1 < line.size() ? HexDigitValue(line[i + 1]) : -1;
            if (hi < 0 || lo < 0) throw FormError("bad \\x escape");
            word += static_cast<char>(hi * 16 + lo);
            i += 2;
            break;
          }
          default:
            throw FormError(std::string("unknown escape \\") + e);
        }
        continue;
      }
      word += c;
    }
    if (quoted) throw FormError("unterminated quote");
    words.push_back(std::move(word));
  }
  return words;
}

Form Form::Load(std::string_view name) {
  std::string_view text = FormTemplateText(name);
  if (text.empty()) throw FormError("no form template named " + std::string(name));
  return Parse(text);
}

Form Form::Parse(std::string_view templateText) {
  Form form;
  int lineNo = 0;
  std::size_t start = 0;
  while (start <= templateText.size()) {
    std::size_t end = templateText.find('\n', start);
    if (end == std::string_view::npos) end = templateText.size();
    std::string_view line = templateText.substr(start, end - start);
    start = end + 1;
    ++lineNo;
    std::vector<std::string> words;
    try {
      words = SplitWords(line);
    } catch (const FormError& e) {
      throw FormError("line " + std::to_string(lineNo) + ": " + e.what());
    }
    if (words.empty() || words[0][0] == '#') continue;
    const std::string& verb = words[0];
    if (words.size() < 3) throw FormError("line " + std::to_string(lineNo) + ": too short");
    if (verb == "form") {
      form.name_ = words[1];
      form.caption_ = words[2];
      for (std::size_t i = 3; i < words.size(); ++i) {
        if (words[i] == "noclosebox")
          form.noCloseBox_ = true;
        else if (words[i] == "notice")
          form.notice_ = true;
        else
          throw FormError("line " + std::to_string(lineNo) + ": unknown form flag " + words[i]);
      }
      continue;
    }
    int row = 0, col = 0, rowSpan = 1, colSpan = 1;
    auto takeGrid = [&](const std::string& key, const std::string& value) {
      if (key == "row")
        row = ToInt(value, lineNo);
      else if (key == "col")
        col = ToInt(value, lineNo);
      else if (key == "rowspan")
        rowSpan = ToInt(value, lineNo);
      else if (key == "colspan")
        colSpan = ToInt(value, lineNo);
      else
        return false;
      return true;
    };
    if (verb == "group") {
      GroupBox g;
      g.id = words[1];
      g.caption = words[2];
      for (std::size_t i = 3; i < words.size(); ++i) {
        auto eq = words[i].find('=');
        if (eq == std::string::npos || !takeGrid(words[i].substr(0, eq), words[i].substr(eq + 1))) {
          throw FormError("line " + std::to_string(lineNo) + ": bad group attribute " + words[i]);
        }
      }
      g.row = row, g.col = col, g.rowSpan = rowSpan, g.colSpan = colSpan;
      form.groups_.push_back(std::move(g));
      continue;
    }
    Control c;
    if (!ParseKind(verb, c.kind)) {
      throw FormError("line " + std::to_string(lineNo) + ": unknown statement " + verb);
    }
    c.id = words[1];
    c.label = words[2];
    if (form.Find(c.id))
      throw FormError("line " + std::to_string(lineNo) + ": duplicate id " + c.id);
    for (std::size_t i = 3; i < words.size(); ++i) {
      const std::string& w = words[i];
      auto eq = w.find('=');
      if (eq != std::string::npos) {
        std::string key = w.substr(0, eq), value = w.substr(eq + 1);
        if (takeGrid(key, value)) continue;
        if (key == "group")
          c.group = value;
        else if (key == "text")
          c.text = value;
        else if (key == "columns")
          c.columns = SplitBar(value);
        else if (key == "picture")
          c.picture = value;
        else if (key == "max")
          c.max = ToInt(value, lineNo);
        else if (key == "maxlength")
          c.maxLength = ToInt(value, lineNo);
        else if (key == "radiogroup")
          c.radioGroup = value;
        else
          throw FormError("line " + std::to_string(lineNo) + ": unknown attribute " + key);
        continue;
      }
      ControlFlags& f = c.flags;
      if (w == "digits")
        f.digits = true;
      else if (w == "masked")
        f.masked = true;
      else if (w == "readonly")
        f.readOnly = true;
      else if (w == "default")
        f.defaultButton = true;
      else if (w == "centered")
        f.centered = true;
      else if (w == "sunken")
        f.sunken = true;
      else if (w == "multiline")
        f.multiline = true;
      else if (w == "multi")
        f.multiSelect = true;
      else if (w == "labelabove")
        f.labelAbove = true;
      else if (w == "hidden")
        f.hidden = true;
      else if (w == "disabled")
        c.enabled = false;
      else
        throw FormError("line " + std::to_string(lineNo) + ": unknown flag " + w);
    }
    if (!c.group.empty() && !form.FindGroup(c.group)) {
      throw FormError("line " + std::to_string(lineNo) + ": unknown group " + c.group);
    }
    if (c.kind == ControlKind::kRadio && c.radioGroup.empty()) c.radioGroup = c.group;
    if (c.kind == ControlKind::kText && c.text.empty()) c.text = c.label;
    c.row = row, c.col = col, c.rowSpan = rowSpan, c.colSpan = colSpan;
    form.controls_.push_back(std::move(c));
  }
  if (form.name_.empty()) throw FormError("template has no form statement");
  return form;
}

const GroupBox* Form::FindGroup(std::string_view id) const {
  for (const auto& g : groups_) {
    if (g.id == id) return &g;
  }
  return nullptr;
}

Control* Form::Find(std::string_view id) {
  for (auto& c : controls_) {
    if (c.id == id) return &c;
  }
  return nullptr;
}

const Control* Form::Find(std::string_view id) const {
  return const_cast<Form*>(this)->Find(id);
}

Control& Form::operator[](std::string_view id) {
  Control* c = Find(id);
  if (!c) throw FormError("form " + name_ + " has no control " + std::string(id));
  return *c;
}

const Control& Form::operator[](std::string_view id) const {
  return const_cast<Form&>(*this)[id];
}

void Form::SelectRadio(std::string_view id) {
  Control& chosen = (*this)[id];
  for (auto& c : controls_) {
    if (c.kind == ControlKind::kRadio && c.radioGroup == chosen.radioGroup) c.checked = false;
  }
  chosen.checked = true;
}

std::string Form::PathOf(const Control& control) const {
  if (control.group.empty()) return control.label;
  const GroupBox* g = FindGroup(control.group);
  return (g ? g->caption : control.group) + "/" + control.label;
}

}  // namespace quorvik
