// The Route Table page's command lines, built from its values with no
// channel: Add's checks in their order and its "ip route add" line, the
// delete line for a row's label, and the flush line.
#pragma once

#include <string>

#include "lan/lan_text.h"

namespace quorvik {

struct RouteValues {
  std::string label;
  AddressBoxes destination, nextHop;
  AddressBoxes netmask{"255", "255", "255", "0"};
  std::string cost = "1";
  std::string timeout = "0";
};

// The longest label the router's route table holds; a label read back from
// a row is cut to this length.
inline constexpr std::size_t kRouteLabelMax = 31;
// The largest cost and time-out the router's route lines take.
inline constexpr unsigned kRouteCostMax = 65535;
inline constexpr unsigned kRouteTimeoutMax = 999999999;

// "ip route add LABEL DEST NEXTHOP MASK COST TIMEOUT" ended with "\r\n", or
// the message of the first check that fails. The destination and next-hop
// boxes are trimmed in place; when all four netmask boxes are filled they
// become lower-case hexadecimal in place ("255" becomes "ff"), otherwise
// the mask is ff:ff:ff:0. An empty cost gives "1 ", an empty time-out "0"
// (with no space after it); a given time-out is followed by a space. A
// cost past kRouteCostMax or a time-out past kRouteTimeoutMax is refused,
// as a label past kRouteLabelMax is.
BuiltLine RouteAddLine(RouteValues& values);

// "ip route delete LABEL\r\n" with the label cut to kRouteLabelMax.
std::string RouteDeleteLine(const std::string& label);

inline constexpr char kRouteFlushLine[] = "ip route flush\r\n";

}  // namespace quorvik
