#include "lan/route_listing.h"

#include <algorithm>

namespace quorvik {

namespace {

constexpr std::string_view kDecimalDigits = "1234567890";
constexpr std::string_view kHexDigits = "1234567890abcdef";

// Takes the next column out of `line`: from its first character out of
// `first` up to the next space, which stays in `line`. False when there is
// no such character or no space after it.
bool TakeColumn(std::string_view& line, std::string_view first, std::string& column) {
  const std::size_t start = line.find_first_of(first);
  if (start == std::string_view::npos) return false;
  const std::size_t space = line.find(' ', start);
  if (space == std::string_view::npos) return false;
  column.assign(line.substr(start, space - start));
  line.remove_prefix(space);
  return true;
}

}  // namespace

bool RoutingTableIsEmpty(std::string_view text) {
  return text.find("Routing table is empty") != std::string_view::npos;
}

std::vector<RouteRow> ParseRouteRows(std::string_view rest) {
  std::vector<RouteRow> rows;
  for (;;) {
    const std::size_t add = rest.find("add");
    if (add == std::string_view::npos) break;
    // "add" and the one character after it.
    rest.remove_prefix(std::min(rest.size(), add + 4));
    const std::size_t end = rest.find('\n');
    if (end == std::string_view::npos) break;
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end);

    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) break;
    RouteRow& row = rows.emplace_back();
    row.label.assign(line.substr(0, space));
    line.remove_prefix(space);
    if (!TakeColumn(line, kDecimalDigits, row.destination) ||
        !TakeColumn(line, kDecimalDigits, row.nextHop) || !TakeColumn(line, kHexDigits, row.mask)) {
      break;
    }
  }
  return rows;
}

std::vector<std::string> RouteColumns(const RouteRow& row) {
  return {row.label, row.destination, row.nextHop, row.mask};
}

}  // namespace quorvik
