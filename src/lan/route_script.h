// The Route Table page's command lines, built from its values with no
// channel: Add's checks in their order and its "ip route add" line, the
// delete line for a row's label, and the flush line.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "lan/lan_text.h"
#include "wan/ipv4.h"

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
// the message of the first check that fails. It never changes the values
// it is given: the boxes are read trimmed of white space, and when all four
// netmask boxes are filled the mask is read as an Ipv4 value and written in
// the router's lower-case colon-hex in the line only ("255" stays "255" in
// the boxes, "ff" goes out), otherwise the mask is ff:ff:ff:0. An empty
// cost gives "1 ", an empty time-out "0"
// (with no space after it); a given time-out is followed by a space. A
// cost past kRouteCostMax or a time-out past kRouteTimeoutMax is refused,
// as a label past kRouteLabelMax is.
BuiltLine RouteAddLine(const RouteValues& values);

// The mask the four boxes hold, each an octet as a box takes it (trimmed,
// IsOctetText), or the number (1 to 4) of the first box that is not one.
struct RouteMask {
  std::optional<Ipv4> mask;
  std::size_t badBox = 0;
};
RouteMask RouteMaskOf(const AddressBoxes& boxes);

// "ip route delete LABEL\r\n" with the label cut to kRouteLabelMax.
std::string RouteDeleteLine(const std::string& label);

inline constexpr char kRouteFlushLine[] = "ip route flush\r\n";

}  // namespace quorvik
