#include "lan/snmp_script.h"

#include "reply/reply_text.h"

namespace quorvik {

BuiltLine SnmpAddLine(const SnmpValues& v) {
  if (v.community.empty()) return {};
  // The community goes into the line as one word; a write community is
  // also a Telnet password.
  if (!IsCommandWord(v.community)) {
    return {{},
            "Error in Community: it cannot hold spaces, \">\", control characters or "
            "characters outside printable ASCII."};
  }
  if (v.community.size() > kCommunityMax) {
    return {{}, "Error in Community: it can have at most 23 characters."};
  }
  std::string line =
      (v.accessRight == 1 ? "ip snmp access read " : "ip snmp access write ") + v.community;
  if (v.authorizedIp != 0) {
    if (!AllBoxesFilled(v.ip)) return {{}, "Please set IP address in the format xxx xxx xxx xxx."};
    for (std::size_t i = 0; i < 4; ++i) {
      if (!IsOctetText(v.ip[i])) return {{}, "Error in IP address" + std::to_string(i + 1) + "."};
    }
    line += " " + JoinQuad(OctetNumbers(v.ip), ".");
  }
  return {line + "\r\n", {}};
}

std::string SnmpDeleteLine(const std::string& community, const std::string& address) {
  return "ip snmp access delete " + community.substr(0, kSnmpRowTextMax) + " " +
         address.substr(0, kSnmpRowTextMax) + "\r\n";
}

}  // namespace quorvik
