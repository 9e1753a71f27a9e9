// The LAN pages' fixture listings: the hand-written cases kept as
// testdata/listings/<command>/lan_<name>.txt, whole replies like every
// fixture listing.
#pragma once

#include <string>
#include <string_view>

#include "platform/testing/listing_file.h"

namespace quorvik::testing {

// The whole reply (echo, listing, prompt), as a page's read collects it.
inline std::string LanReply(std::string_view command, std::string_view name) {
  return ListingFile(command, "lan_" + std::string(name));
}

// The listing alone, "\r\n" line ends and none after its last line: what a
// FakeNetwork's responder answers between the echo and the prompt it adds.
inline std::string Listing(std::string_view command, std::string_view name) {
  return ListingBody(command, "lan_" + std::string(name));
}

}  // namespace quorvik::testing
