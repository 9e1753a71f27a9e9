// The "snmp access list" listing: any text gives at most one row per
// "access", each with the access right "Write" or "Read", and a community
// and address without spaces or line ends.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "lan/snmp_listing.h"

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
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quorvik;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto rows = ParseSnmpAccessList(text);
  Check(rows.size() <= Count(text, "access"));
  for (const SnmpRow& row : rows) {
    Check(row.access == "Write" || row.access == "Read");
    Check(row.community.find_first_of(" \r\n") == std::string::npos);
    Check(row.address.find_first_of(" \r\n") == std::string::npos);
    Check(SnmpColumns(row).size() == 3);
  }
  return 0;
}
