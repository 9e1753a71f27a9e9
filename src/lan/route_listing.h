// The Route Table page's "ip route" listing taken apart. Pure and linear in
// the size of the text.
//
// A route stands on a line introduced by "add": "... add LABEL DEST NEXTHOP
// MASK ..." with at least one space after the mask. The label is the text
// up to the first space after "add "; the destination and next hop start
// at their first decimal digit, the mask at its first hexadecimal digit
// (so "ff:ff:ff:0" is shown whole); each runs to the next space. A column
// that is not followed by a space is not shown and ends the parse, leaving
// the row with the columns found so far.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvik {

struct RouteRow {
  std::string label, destination, nextHop, mask;
  bool operator==(const RouteRow&) const = default;
};

// True when the reply says "Routing table is empty": the list then keeps
// what it shows.
bool RoutingTableIsEmpty(std::string_view text);

// The rows of the listing, in order.
std::vector<RouteRow> ParseRouteRows(std::string_view text);

// A row as the list shows it: the four columns in order.
std::vector<std::string> RouteColumns(const RouteRow& row);

}  // namespace quorvik
