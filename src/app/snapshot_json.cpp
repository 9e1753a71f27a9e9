#include "app/snapshot_json.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "platform/escape.h"
#include "ui/record.h"

namespace quorvik {
namespace {

std::string Dump(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The columns (from the row's key) and cells of one list row.
struct Row {
  std::vector<std::string> columns;
  std::vector<std::string> cells;
  bool operator==(const Row&) const = default;
  bool operator<(const Row& other) const {
    return std::tie(columns, cells) < std::tie(other.columns, other.cells);
  }
};

// A row's key is its list's column headers joined by " | ", as they stand
// (snapshot_form.h).
constexpr std::string_view kColumnSeparator = " | ";

std::vector<std::string> ColumnsOf(std::string_view key) {
  std::vector<std::string> columns;
  for (;;) {
    const std::size_t bar = key.find(kColumnSeparator);
    columns.emplace_back(key.substr(0, bar));
    if (bar == std::string_view::npos) return columns;
    key.remove_prefix(bar + kColumnSeparator.size());
  }
}

std::string KeyOf(const std::vector<std::string>& columns) {
  std::string key;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (i > 0) key += kColumnSeparator;
    key += columns[i];
  }
  return key;
}

Row RowOf(const SnapshotEntry& entry) {
  return {ColumnsOf(entry.key), DecodeCells(entry.text)};
}

Json RowJson(const Row& row) {
  Json object = Json::object();
  for (std::size_t i = 0; i < row.columns.size(); ++i) {
    object[row.columns[i]] = JsonText(i < row.cells.size() ? row.cells[i] : std::string());
  }
  return object;
}

// Where each value of a JSON text starts, by its JSON pointer, read from a
// text that nlohmann has already found well formed; and the first key that
// an object holds twice (which nlohmann keeps silently, the last one winning).
class LineIndex {
 public:
  explicit LineIndex(std::string_view text) : text_(text) {
    SkipSpace();
    Value("");
  }
  int LineOf(const std::string& pointer) const {
    const auto it = lines_.find(pointer);
    return it == lines_.end() ? 1 : it->second;
  }
  const std::optional<std::pair<int, std::string>>& repeated() const { return repeated_; }

 private:
  void SkipSpace() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\r' || text_[at_] == '\n')) {
      if (text_[at_] == '\n') ++line_;
      ++at_;
    }
  }
  std::string String() {
    const std::size_t start = at_;
    for (++at_; at_ < text_.size() && text_[at_] != '"'; ++at_) {
      if (text_[at_] == '\\') ++at_;
    }
    ++at_;
    // The key as JSON reads it, for the pointer.
    return Json::parse(text_.substr(start, at_ - start)).get<std::string>();
  }
  // A key as a JSON pointer writes it.
 public:
  static std::string Escape(const std::string& key) {
    std::string out;
    for (char c : key) {
      if (c == '~') {
        out += "~0";
      } else if (c == '/') {
        out += "~1";
      } else {
        out += c;
      }
    }
    return out;
  }

 private:
  void Value(const std::string& pointer) {
    lines_.emplace(pointer, line_);
    if (at_ >= text_.size()) return;
    const char c = text_[at_];
    if (c == '{') {
      ++at_;
      std::vector<std::string> keys;
      SkipSpace();
      while (at_ < text_.size() && text_[at_] != '}') {
        const int keyLine = line_;
        const std::string key = String();
        if (!repeated_ && std::find(keys.begin(), keys.end(), key) != keys.end()) {
          repeated_.emplace(keyLine, key);
        }
        keys.push_back(key);
        SkipSpace();
        ++at_;  // ':'
        SkipSpace();
        Value(pointer + "/" + Escape(key));
        SkipSpace();
        if (at_ < text_.size() && text_[at_] == ',') ++at_;
        SkipSpace();
      }
      ++at_;
    } else if (c == '[') {
      ++at_;
      std::size_t index = 0;
      SkipSpace();
      while (at_ < text_.size() && text_[at_] != ']') {
        Value(pointer + "/" + std::to_string(index++));
        SkipSpace();
        if (at_ < text_.size() && text_[at_] == ',') ++at_;
        SkipSpace();
      }
      ++at_;
    } else if (c == '"') {
      String();
    } else {
      while (at_ < text_.size() &&
             std::string_view(",]} \t\r\n").find(text_[at_]) == std::string_view::npos) {
        ++at_;
      }
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
  int line_ = 1;
  std::map<std::string, int> lines_;
  std::optional<std::pair<int, std::string>> repeated_;
};

}  // namespace

bool IsListSection(std::string_view name) {
  return name == kInboundSection || name == kMultiplePvcSection || name == kRouteSection ||
         name == kSnmpSection;
}

bool LooksLikeJsonSnapshot(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  return first != std::string_view::npos && text[first] == '{';
}

std::string FormatSnapshotJson(const Snapshot& snapshot) {
  std::string text = "{";
  const char* sectionSeparator = "\n";
  for (const SnapshotSection& section : snapshot.sections) {
    text += sectionSeparator;
    sectionSeparator = ",\n";
    text += "  " + Dump(JsonText(section.name)) + ": ";
    const bool list = IsListSection(section.name);
    if (section.entries.empty()) {
      text += list ? "[]" : "{}";
      continue;
    }
    text += list ? "[" : "{";
    const char* separator = "\n";
    for (const SnapshotEntry& entry : section.entries) {
      text += separator;
      separator = ",\n";
      text += "    ";
      if (list) {
        text += Dump(RowJson(RowOf(entry)));
      } else {
        text += Dump(JsonText(entry.key)) + ": " + Dump(JsonText(DecodeValue(entry.text)));
      }
    }
    text += list ? "\n  ]" : "\n  }";
  }
  text += "\n}\n";
  return text;
}

std::optional<Snapshot> ParseSnapshotJson(std::string_view text, std::string& error) {
  Json json;
  try {
    json = Json::parse(text);
  } catch (const Json::parse_error& e) {
    const std::size_t upTo = std::min<std::size_t>(e.byte == 0 ? 0 : e.byte - 1, text.size());
    const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + upTo, '\n'));
    std::string why = e.what();
    // "[json.exception.parse_error.101] parse error at line 2, column 3: syntax error ..."
    if (const std::size_t colon = why.find(": "); colon != std::string::npos) {
      why = why.substr(colon + 2);
    }
    error = "line " + std::to_string(line) + " is not JSON: " + EscapeBytes(why);
    return std::nullopt;
  }
  const LineIndex lines(text);
  const auto fail = [&](const std::string& pointer, const std::string& why) {
    error = "line " + std::to_string(lines.LineOf(pointer)) + " " + why;
    return std::nullopt;
  };
  if (lines.repeated()) {
    error = "line " + std::to_string(lines.repeated()->first) + " repeats the key \"" +
            EscapeBytes(lines.repeated()->second) + "\"";
    return std::nullopt;
  }
  if (!json.is_object()) return fail("", "holds no JSON object of sections");
  Snapshot snapshot;
  for (const auto& [name, body] : json.items()) {
    const std::string at = "/" + LineIndex::Escape(name);
    if (std::find(kSnapshotSections.begin(), kSnapshotSections.end(), name) ==
        kSnapshotSections.end()) {
      return fail(at, "(\"" + EscapeBytes(name) + "\") is not a section of a snapshot");
    }
    SnapshotSection section{name, {}};
    if (IsListSection(name)) {
      if (!body.is_array()) {
        return fail(at, "[" + name + "] is a list: an array of rows, each {column: cell}");
      }
      for (std::size_t i = 0; i < body.size(); ++i) {
        const Json& row = body[i];
        const std::string rowAt = at + "/" + std::to_string(i);
        if (!row.is_object() || row.empty()) {
          return fail(rowAt, "[" + name + "] row " + std::to_string(i + 1) +
                                 " is no object of column -> cell");
        }
        std::vector<std::string> columns;
        std::vector<std::string> cells;
        for (const auto& [column, cell] : row.items()) {
          std::optional<std::string> value = TextFromJson(cell);
          if (!value) {
            return fail(rowAt, "[" + name + "] row " + std::to_string(i + 1) + " column \"" +
                                   EscapeBytes(column) + "\" is no text");
          }
          columns.push_back(column);
          cells.push_back(std::move(*value));
        }
        section.AddRow(KeyOf(columns), cells);
      }
    } else {
      if (!body.is_object()) {
        return fail(at, "[" + name + "] is a page of fields: an object of label -> value");
      }
      for (const auto& [key, value] : body.items()) {
        std::optional<std::string> raw = TextFromJson(value);
        if (!raw) {
          return fail(at + "/" + LineIndex::Escape(key),
                      "[" + name + "] \"" + EscapeBytes(key) + "\" is no text");
        }
        if (key.empty()) return fail(at, "[" + name + "] holds an empty label");
        section.AddValue(key, *raw);
      }
    }
    snapshot.sections.push_back(std::move(section));
  }
  if (snapshot.sections.empty()) {
    error = "it holds no section";
    return std::nullopt;
  }
  return snapshot;
}

std::string DiffSnapshotsJson(const Snapshot& a, const Snapshot& b) {
  Json diff = Json::object();
  static const SnapshotSection kNone;
  for (const char* name : kSnapshotSections) {
    const SnapshotSection* first = a.Find(name);
    const SnapshotSection* second = b.Find(name);
    if (!first && !second) continue;
    const SnapshotSection& x = first ? *first : kNone;
    const SnapshotSection& y = second ? *second : kNone;
    if (IsListSection(name)) {
      std::multiset<Row> left, right;
      for (const SnapshotEntry& e : x.entries) left.insert(RowOf(e));
      for (const SnapshotEntry& e : y.entries) right.insert(RowOf(e));
      Json removed = Json::array(), added = Json::array();
      // In each file's own order, each row matched at most once.
      std::multiset<Row> unmatched = right;
      for (const SnapshotEntry& e : x.entries) {
        const Row row = RowOf(e);
        if (auto it = unmatched.find(row); it != unmatched.end()) {
          unmatched.erase(it);
        } else {
          removed.push_back(RowJson(row));
        }
      }
      unmatched = left;
      for (const SnapshotEntry& e : y.entries) {
        const Row row = RowOf(e);
        if (auto it = unmatched.find(row); it != unmatched.end()) {
          unmatched.erase(it);
        } else {
          added.push_back(RowJson(row));
        }
      }
      if (added.empty() && removed.empty()) continue;
      diff[name] = Json{{"added", added}, {"removed", removed}};
      continue;
    }
    Json changed = Json::object();
    for (const SnapshotEntry& e : x.entries) {
      const std::optional<std::string> theirs = y.Value(e.key);
      const std::string mine = DecodeValue(e.text);
      if (theirs && *theirs == mine) continue;
      changed[e.key] = Json::array({JsonText(mine), theirs ? JsonText(*theirs) : Json(nullptr)});
    }
    for (const SnapshotEntry& e : y.entries) {
      if (!x.Value(e.key)) {
        changed[e.key] = Json::array({nullptr, JsonText(DecodeValue(e.text))});
      }
    }
    if (!changed.empty()) diff[name] = Json{{"changed", changed}};
  }
  return Dump(diff);
}

}  // namespace quorvik
