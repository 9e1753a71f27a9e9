#include "app/snapshot_text.h"

#include <algorithm>

#include "platform/escape.h"

namespace quorvik {
namespace {

constexpr std::string_view kAssign = " = ";
constexpr std::string_view kCellSeparator = " | ";

bool IsKnownSection(std::string_view name) {
  return std::find(kSnapshotSections.begin(), kSnapshotSections.end(), name) !=
         kSnapshotSections.end();
}

std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// EscapeBytes, and the spaces at either end that a trimming editor would
// take away.
std::string Escape(std::string_view raw, bool cell) {
  std::string out;
  const std::size_t lead = raw.find_first_not_of(' ');
  if (lead == std::string_view::npos) {
    for (std::size_t i = 0; i < raw.size(); ++i) out += "\\x20";
    return out;
  }
  const std::size_t tail = raw.find_last_not_of(' ');
  for (std::size_t i = 0; i < lead; ++i) out += "\\x20";
  const std::string middle = EscapeBytes(raw.substr(lead, tail + 1 - lead));
  for (char c : middle) {
    if (cell && c == '|') {
      out += "\\x7c";
    } else {
      out += c;
    }
  }
  for (std::size_t i = tail + 1; i < raw.size(); ++i) out += "\\x20";
  return out;
}

bool IsComment(std::string_view line) {
  const std::string_view trimmed = TrimSpaces(line);
  return trimmed.empty() || trimmed.front() == '#';
}

}  // namespace

std::string EncodeValue(std::string_view raw) {
  return Escape(raw, false);
}

std::string DecodeValue(std::string_view text) {
  return UnescapeC(text);
}

std::string EncodeCells(const std::vector<std::string>& cells) {
  std::string text;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) text += kCellSeparator;
    text += Escape(cells[i], true);
  }
  // An empty last cell: the line ends at its separator's bar.
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::vector<std::string> DecodeCells(std::string_view text) {
  std::vector<std::string> cells;
  for (;;) {
    // A cell's own spaces at its ends are escaped: the ones left around a
    // bar are the separator's.
    const std::size_t bar = text.find('|');
    cells.push_back(UnescapeC(TrimSpaces(text.substr(0, bar))));
    if (bar == std::string_view::npos) return cells;
    text.remove_prefix(bar + 1);
  }
}

std::string SnapshotEntry::Line() const {
  return text.empty() ? key + " =" : key + std::string(kAssign) + text;
}

void SnapshotSection::AddValue(std::string key, std::string_view raw) {
  entries.push_back({std::move(key), EncodeValue(raw)});
}

void SnapshotSection::AddRow(std::string key, const std::vector<std::string>& cells) {
  entries.push_back({std::move(key), EncodeCells(cells)});
}

std::optional<std::string> SnapshotSection::Value(std::string_view key) const {
  for (const SnapshotEntry& entry : entries) {
    if (entry.key == key) return DecodeValue(entry.text);
  }
  return std::nullopt;
}

std::vector<std::vector<std::string>> SnapshotSection::Rows(std::string_view key) const {
  std::vector<std::vector<std::string>> rows;
  for (const SnapshotEntry& entry : entries) {
    if (entry.key == key) rows.push_back(DecodeCells(entry.text));
  }
  return rows;
}

const SnapshotSection* Snapshot::Find(std::string_view name) const {
  for (const SnapshotSection& section : sections) {
    if (section.name == name) return &section;
  }
  return nullptr;
}

std::string FormatSnapshot(const Snapshot& snapshot) {
  std::string text;
  for (const std::string& comment : snapshot.comments) text += "# " + comment + "\n";
  for (const SnapshotSection& section : snapshot.sections) {
    if (!text.empty()) text += "\n";
    text += "[" + section.name + "]\n";
    for (const SnapshotEntry& entry : section.entries) text += entry.Line() + "\n";
  }
  return text;
}

std::optional<Snapshot> ParseSnapshot(std::string_view text, std::string& error) {
  return ParseSnapshot(text, error, nullptr);
}

std::optional<Snapshot> ParseSnapshot(std::string_view text, std::string& error,
                                      SnapshotPlaces* places) {
  Snapshot snapshot;
  SnapshotPlaces found;
  int lineNo = 0;
  const auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(lineNo) + " " + why;
    return std::nullopt;
  };
  while (!text.empty()) {
    ++lineNo;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (IsComment(line)) continue;

    if (line.front() == '[') {
      const std::string_view name = line.back() == ']' && line.size() >= 2
                                        ? line.substr(1, line.size() - 2)
                                        : std::string_view();
      if (!IsKnownSection(name)) {
        return fail("(" + EscapeBytes(line) + ") is not a section of a snapshot");
      }
      if (snapshot.Find(name) != nullptr) {
        return fail("repeats the section [" + std::string(name) + "]");
      }
      snapshot.sections.push_back({std::string(name), {}});
      found.sections.push_back(lineNo);
      found.entries.emplace_back();
      continue;
    }

    std::size_t assign = line.find(kAssign);
    std::string_view value;
    if (assign != std::string_view::npos) {
      value = line.substr(assign + kAssign.size());
    } else if (line.size() >= 2 && line.substr(line.size() - 2) == " =") {
      assign = line.size() - 2;
    } else {
      return fail("is neither a [section], a # comment nor KEY = VALUE");
    }
    const std::string_view key = line.substr(0, assign);
    if (TrimSpaces(key) != key || key.empty()) {
      return fail("has no key before its \" = \", or spaces around it");
    }
    if (snapshot.sections.empty()) return fail("holds an entry before the first [section]");
    snapshot.sections.back().entries.push_back({std::string(key), std::string(value)});
    found.entries.back().push_back(lineNo);
  }
  if (snapshot.sections.empty()) {
    error = "it holds no [section]";
    return std::nullopt;
  }
  if (places != nullptr) *places = std::move(found);
  return snapshot;
}

int LineHoldingNul(std::string_view text) {
  int lineNo = 0;
  while (!text.empty()) {
    ++lineNo;
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.find('\0') != std::string_view::npos) return lineNo;
    const std::size_t assign = line.find(kAssign);
    if (assign != std::string_view::npos &&
        DecodeValue(line.substr(assign + kAssign.size())).find('\0') != std::string::npos) {
      return lineNo;
    }
  }
  return 0;
}

bool RowsKeepTheirOrder(std::string_view section) {
  return section == kMultiplePvcSection;
}

bool EntryMatches(const SnapshotEntry& want, const SnapshotEntry& have) {
  if (want.key != have.key) return false;
  if (want.text == have.text || want.text == kSecretMask) return true;
  // A list row's key is its column headers joined: its cells compare one
  // by one.
  if (want.key.find(kCellSeparator) == std::string::npos) return false;
  const std::vector<std::string> wantCells = DecodeCells(want.text);
  const std::vector<std::string> haveCells = DecodeCells(have.text);
  if (wantCells.size() != haveCells.size()) return false;
  for (std::size_t c = 0; c < wantCells.size(); ++c) {
    if (wantCells[c] != haveCells[c] && wantCells[c] != kSecretMask) return false;
  }
  return true;
}

bool MatchesRouter(const SnapshotSection& file, const SnapshotSection& router) {
  if (file.entries.size() != router.entries.size()) return false;
  if (RowsKeepTheirOrder(file.name)) {
    for (std::size_t i = 0; i < file.entries.size(); ++i) {
      if (!EntryMatches(file.entries[i], router.entries[i])) return false;
    }
    return true;
  }
  // As a multiset: the same entries first, then an entry that holds a mask
  // against any the router has left.
  std::vector<bool> taken(router.entries.size(), false);
  std::vector<const SnapshotEntry*> masked;
  for (const SnapshotEntry& want : file.entries) {
    bool found = false;
    for (std::size_t i = 0; i < router.entries.size() && !found; ++i) {
      if (!taken[i] && router.entries[i] == want) taken[i] = found = true;
    }
    if (!found) masked.push_back(&want);
  }
  for (const SnapshotEntry* want : masked) {
    bool found = false;
    for (std::size_t i = 0; i < router.entries.size() && !found; ++i) {
      if (!taken[i] && EntryMatches(*want, router.entries[i])) taken[i] = found = true;
    }
    if (!found) return false;
  }
  return true;
}

}  // namespace quorvik
