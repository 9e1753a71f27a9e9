// The "ip route" listing: any text gives at most one row per "add", each
// column a piece of the text without spaces or line feeds, the destination
// and next hop starting with a decimal digit, the mask with a hexadecimal
// one, and a row's later columns only after its earlier ones.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "lan/route_listing.h"

namespace {
void Check(bool ok) {
  if (!ok) std::abort();
}

std::size_t Count(std::string_view text, std::string_view key) {
  std::size_t count = 0;
  for (std::size_t at = text.find(key); at != std::string_view::npos; at = text.find(key, at + 1)) {
    ++count;
  }
  return count;
}

bool Column(std::string_view text, const std::string& column, std::string_view first) {
  if (column.empty()) return true;
  return column.find_first_of(" \n") == std::string::npos &&
         first.find(column[0]) != std::string_view::npos &&
         text.find(column) != std::string_view::npos;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quorvik;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto rows = ParseRouteRows(text);
  Check(rows.size() <= Count(text, "add"));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const RouteRow& row = rows[i];
    Check(row.label.find_first_of(" \n") == std::string::npos);
    Check(Column(text, row.destination, "0123456789"));
    Check(Column(text, row.nextHop, "0123456789"));
    Check(Column(text, row.mask, "0123456789abcdef"));
    Check(row.nextHop.empty() || !row.destination.empty());
    Check(row.mask.empty() || !row.nextHop.empty());
    // Only the last row may lack a column.
    if (i + 1 < rows.size()) Check(!row.mask.empty());
    Check(RouteColumns(row).size() == 4);
  }
  (void)RoutingTableIsEmpty(text);
  return 0;
}
