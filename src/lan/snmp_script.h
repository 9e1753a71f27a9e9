// The SNMP page's command lines, built from its values with no channel:
// Add's checks in their order and its line, and the delete line for a row.
#pragma once

#include <string>

#include "lan/lan_text.h"

namespace quorvik {

struct SnmpValues {
  int accessRight = -1;  // 0 "Write", 1 "Read", -1 none selected (sent as write)
  std::string community;
  int authorizedIp = 0;
  AddressBoxes ip;
};

// The router's command fields hold 63 characters: with an address of up to
// 15 characters every line fits a community of at most 23.
inline constexpr std::size_t kCommunityMax = 23;
// A community or address read back from a row is cut to this length.
inline constexpr std::size_t kSnmpRowTextMax = 31;

// "ip snmp access read|write COMMUNITY[ ADDRESS]\r\n", or the message of the
// first check that fails; both empty when the community is empty (Add then
// does nothing). The address boxes count only while "Authorized IP:" is
// ticked; the line holds them trimmed, and the values are not changed.
BuiltLine SnmpAddLine(const SnmpValues& values);

// "ip snmp access delete COMMUNITY ADDRESS\r\n", each cut to
// kSnmpRowTextMax; with no address the line ends in a space before "\r\n".
std::string SnmpDeleteLine(const std::string& community, const std::string& address);

}  // namespace quorvik
