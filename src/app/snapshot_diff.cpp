#include "app/snapshot_diff.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/escape.h"

namespace quorvik {
namespace {

// Above this many cells the middle of two sections is not matched line by
// line: all of A's lines go, then all of B's (still a true account of the
// difference, if not the shortest one).
constexpr std::size_t kMaxTableCells = std::size_t{1} << 22;

using Lines = std::vector<std::string>;

// An entry's line as the text shows it. A file written by hand may hold
// bytes that a snapshot writes escaped (NUL, ESC, bytes above 0x7e): they
// are shown as the file would write them (EscapeBytes), so that none
// reaches a terminal raw; what the file already escaped stays as it is.
std::string Shown(const std::string& line) {
  std::string shown;
  shown.reserve(line.size());
  for (const char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\' || (byte >= 0x20 && byte <= 0x7e)) {
      shown += c;
    } else {
      shown += EscapeBytes(std::string_view(&c, 1));
    }
  }
  return shown;
}

Lines LinesOf(const SnapshotSection* section) {
  Lines lines;
  if (section == nullptr) return lines;
  for (const SnapshotEntry& entry : section->entries) lines.push_back(Shown(entry.Line()));
  return lines;
}

// One line of the difference: '-' for a line of A (at index `at` of A),
// '+' for one of B.
struct Change {
  char sign;
  std::size_t at;
  std::string line;
};

// The lines of a and b that a longest common subsequence leaves out, in
// the order the text shows them.
void DiffLines(const Lines& a, const Lines& b, std::vector<Change>& out) {
  // The common start and end cost nothing to match.
  std::size_t start = 0;
  while (start < a.size() && start < b.size() && a[start] == b[start]) ++start;
  std::size_t endA = a.size(), endB = b.size();
  while (endA > start && endB > start && a[endA - 1] == b[endB - 1]) {
    --endA;
    --endB;
  }
  const std::size_t n = endA - start, m = endB - start;

  std::vector<bool> keepA(n, false), keepB(m, false);
  if (n > 0 && m > 0 && (n + 1) * (m + 1) <= kMaxTableCells) {
    // common[i][j]: the longest common subsequence of a[i..] and b[j..].
    std::vector<std::vector<std::size_t>> common(n + 1, std::vector<std::size_t>(m + 1, 0));
    for (std::size_t i = n; i-- > 0;) {
      for (std::size_t j = m; j-- > 0;) {
        common[i][j] = a[start + i] == b[start + j] ? common[i + 1][j + 1] + 1
                                                    : std::max(common[i + 1][j], common[i][j + 1]);
      }
    }
    for (std::size_t i = 0, j = 0; i < n && j < m;) {
      if (a[start + i] == b[start + j]) {
        keepA[i++] = true;
        keepB[j++] = true;
      } else if (common[i + 1][j] >= common[i][j + 1]) {
        ++i;
      } else {
        ++j;
      }
    }
  }
  // Between two kept lines: A's lines that go, then B's that come.
  std::size_t i = 0, j = 0;
  while (i < n || j < m) {
    for (; i < n && !keepA[i]; ++i) out.push_back({'-', start + i, a[start + i]});
    for (; j < m && !keepB[j]; ++j) out.push_back({'+', start + j, b[start + j]});
    // A kept pair: the k-th kept line of A is the k-th kept line of B.
    if (i >= n || j >= m) break;
    ++i;
    ++j;
  }
}

// A line that goes and comes back elsewhere is no difference where the
// order means nothing: the pair is dropped. Where it does mean something
// (the Multiple PVC rows), the pair is one comment that says where the row
// moved, so that no "- " line is ever the same as a "+ " line.
std::string Describe(std::vector<Change> changes, bool ordered) {
  std::vector<bool> dropped(changes.size(), false);
  std::vector<std::string> moved(changes.size());
  for (std::size_t i = 0; i < changes.size(); ++i) {
    if (dropped[i] || changes[i].sign != '-') continue;
    for (std::size_t j = 0; j < changes.size(); ++j) {
      if (dropped[j] || changes[j].sign != '+' || changes[j].line != changes[i].line) continue;
      dropped[i] = true;
      if (ordered) {
        moved[j] = "# row " + std::to_string(changes[i].at + 1) + " of A is row " +
                   std::to_string(changes[j].at + 1) + " of B: " + changes[j].line;
      } else {
        dropped[j] = true;
      }
      break;
    }
  }
  std::string out;
  for (std::size_t i = 0; i < changes.size(); ++i) {
    if (!moved[i].empty()) {
      out += moved[i] + "\n";
    } else if (!dropped[i]) {
      out += std::string(1, changes[i].sign) + " " + changes[i].line + "\n";
    }
  }
  return out;
}

void DiffSection(const std::string& name, const SnapshotSection* a, const SnapshotSection* b,
                 std::string& out) {
  std::vector<Change> changes;
  DiffLines(LinesOf(a), LinesOf(b), changes);
  const std::string lines = Describe(std::move(changes), RowsKeepTheirOrder(name));
  if (a != nullptr && b != nullptr && lines.empty()) return;
  out += "[" + name + "]\n";
  if (a == nullptr) out += "# only in B\n";
  if (b == nullptr) out += "# only in A\n";
  out += lines;
}

}  // namespace

std::string DiffSnapshots(const Snapshot& a, const Snapshot& b) {
  std::string out;
  for (const SnapshotSection& section : a.sections) {
    DiffSection(section.name, &section, b.Find(section.name), out);
  }
  for (const SnapshotSection& section : b.sections) {
    if (a.Find(section.name) == nullptr) DiffSection(section.name, nullptr, &section, out);
  }
  return out;
}

}  // namespace quorvik
