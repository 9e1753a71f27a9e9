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

// The lines of a and b that a longest common subsequence leaves out, in
// the order the text shows them.
void DiffLines(const Lines& a, const Lines& b, std::string& out) {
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
    while (i < n && !keepA[i]) out += "- " + a[start + i++] + "\n";
    while (j < m && !keepB[j]) out += "+ " + b[start + j++] + "\n";
    // A kept pair: the k-th kept line of A is the k-th kept line of B.
    if (i >= n || j >= m) break;
    ++i;
    ++j;
  }
}

void DiffSection(const std::string& name, const SnapshotSection* a, const SnapshotSection* b,
                 std::string& out) {
  std::string lines;
  DiffLines(LinesOf(a), LinesOf(b), lines);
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
