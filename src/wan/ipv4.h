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

#include "reply/reply_text.h"

namespace quorvik {

struct Ipv4 {
  std::array<std::uint8_t, 4> octets{};

  // Four boxes that each hold an octet as IsOctetWord has it (digits only,
  // 0..255, nothing trimmed); nullopt otherwise.
  static std::optional<Ipv4> FromBoxes(const AddressBoxes& boxes);
  // Four such octets joined by separator (IsOctetQuad); nullopt otherwise.
  static std::optional<Ipv4> FromQuad(std::string_view text, char separator);
  // The router's colon-hex mask word ("ff:ff:ff:0"), read as the router's
  // listings are: three fields cut at ":" and the rest as the fourth, each
  // as HexTextToInt reads it (other characters skipped; a field no ":" ends
  // reads 0, so "a:b" is 10.0.0.11 and "" is 0.0.0.0); nullopt when a
  // field is past ff.
  static std::optional<Ipv4> FromColonHex(std::string_view text);

  std::string Dotted() const;
  std::string ColonDecimal() const;
  std::string ColonHex() const;
  AddressBoxes Boxes() const;

  bool operator==(const Ipv4&) const = default;
};

// An address or mask as a read of the router's listings left it: not read
// (the listing did not show it), an address, or a word that is not one
// (a field of letters, "1;x", a mask field past ff).
struct AddressReading {
  enum class State : std::uint8_t { kNotRead, kAddress, kNotAnAddress };
  State state = State::kNotRead;
  Ipv4 address{};  // meaningful in kAddress only

  static AddressReading Of(const Ipv4& a) { return {State::kAddress, a}; }
  // An address when parsed holds one, otherwise not one.
  static AddressReading Parsed(const std::optional<Ipv4>& parsed) {
    return parsed ? Of(*parsed) : AddressReading{State::kNotAnAddress, {}};
  }
  std::optional<Ipv4> value() const {
    return state == State::kAddress ? std::optional<Ipv4>(address) : std::nullopt;
  }
  // Into a form's four boxes: an address is shown, a word that is not one
  // empties them (so the form's checks ask for it before it goes out
  // again), and what was not read leaves them as they are.
  void ShowIn(AddressBoxes& boxes) const {
    if (state == State::kAddress) boxes = address.Boxes();
    if (state == State::kNotAnAddress) boxes = {};
  }

  bool operator==(const AddressReading&) const = default;
};

}  // namespace quorvik
