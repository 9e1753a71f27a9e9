// The SNMP page's "snmp access list" listing taken apart. Pure and linear
// in the size of the text.
//
// Everything up to and including the first "snmp access list" (the echo)
// is skipped; then each entry is a line from an "access" on: "access
// write" or "access read", the community, and optionally the authorised
// address. A line that holds neither access word ends the list there.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvik {

struct SnmpRow {
  std::string access;  // "Write" or "Read"
  std::string community;
  std::string address;  // empty when the entry has none
  bool operator==(const SnmpRow&) const = default;
};

// Text without "snmp access list" is parsed whole.
std::vector<SnmpRow> ParseSnmpAccessList(std::string_view text);

// A row as the list shows it: access right, community, address.
std::vector<std::string> SnmpColumns(const SnmpRow& row);

}  // namespace quorvik
