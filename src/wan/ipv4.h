// Ipv4: an IPv4 address or mask as four octets, parsed where it enters (a
// form's four boxes, a listing's word) and formatted only where it leaves:
// dotted ("255.255.255.0") for a box or a list cell, colon-decimal
// ("255:255:255:0") for the Multiple PVC table, colon-hex ("ff:ff:ff:0")
// for the router's subnet lines.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "channel/reply_text.h"

namespace quorvik {

struct Ipv4 {
  std::array<std::uint8_t, 4> octets{};

  // Four boxes that each hold an octet as IsOctetWord has it (digits only,
  // 0..255, nothing trimmed); nullopt otherwise.
  static std::optional<Ipv4> FromBoxes(const AddressBoxes& boxes);
  // Four such octets joined by separator (IsOctetQuad); nullopt otherwise.
  static std::optional<Ipv4> FromQuad(std::string_view text, char separator);

  std::string Dotted() const;
  std::string ColonDecimal() const;
  std::string ColonHex() const;
  AddressBoxes Boxes() const;

  bool operator==(const Ipv4&) const = default;
};

}  // namespace quorvik
