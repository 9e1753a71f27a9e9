// The Inbound dialog's command lines, built with no channel: the line that
// adds a rule (interface, port and protocol, host), the line that deletes
// the rule at a row of the list, and the line that removes them all.
#pragma once

#include <string>
#include <string_view>

namespace quorvik {

inline constexpr char kInboundFlushLine[] = "nat inbound flush\r\n";

// "nat inbound add IFACE PORT/tcp|udp HOST\r\n": udp for protocol 1, tcp
// otherwise. The texts go in verbatim (the dialog's checks come first).
std::string InboundAddLine(std::string_view interfaceName, const std::string& port, int protocol,
                           const std::string& host);
// "nat inbound delete N\r\n" for the rule shown at list row `row` (from 0):
// the router numbers its rules from 1.
std::string InboundDeleteLine(int row);

}  // namespace quorvik
