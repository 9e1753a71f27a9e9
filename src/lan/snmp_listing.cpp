#include "lan/snmp_listing.h"

#include <algorithm>

namespace quorvik {

namespace {

constexpr std::string_view kEcho = "snmp access list";
constexpr std::string_view kWrite = "access write";
constexpr std::string_view kRead = "access read";

std::string WithoutSpaces(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c != ' ') out += c;
  }
  return out;
}

}  // namespace

std::vector<SnmpRow> ParseSnmpAccessList(std::string_view rest) {
  std::vector<SnmpRow> rows;
  const std::size_t echo = rest.find(kEcho);
  if (echo != std::string_view::npos) rest.remove_prefix(echo + kEcho.size());
  for (;;) {
    const std::size_t access = rest.find("access");
    if (access == std::string_view::npos) break;
    rest.remove_prefix(access);
    const std::size_t end = rest.find('\n');
    if (end == std::string_view::npos) break;
    const std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end);

    SnmpRow row;
    std::string_view entry;
    if (const std::size_t at = line.find(kWrite); at != std::string_view::npos) {
      row.access = "Write";
      entry = line.substr(at + kWrite.size());
    } else if (const std::size_t at2 = line.find(kRead); at2 != std::string_view::npos) {
      row.access = "Read";
      entry = line.substr(at2 + kRead.size());
    } else {
      break;
    }
    std::string text;
    for (const char c : entry.substr(std::min(entry.size(), entry.find_first_not_of(' ')))) {
      if (c != '\r' && c != '\n') text += c;
    }
    const std::size_t space = text.find(' ');
    if (space == std::string::npos) {
      row.community = std::move(text);
    } else {
      row.community = text.substr(0, space);
      row.address = WithoutSpaces(std::string_view(text).substr(space + 1));
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<std::string> SnmpColumns(const SnmpRow& row) {
  return {row.access, row.community, row.address};
}

}  // namespace quorvik
