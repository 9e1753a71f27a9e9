#include "wan/ipv4.h"

#include <cstdio>

namespace quorvik {

std::optional<Ipv4> Ipv4::FromBoxes(const AddressBoxes& boxes) {
  Ipv4 address;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    if (!IsOctetText(boxes[i])) return std::nullopt;
    address.octets[i] = static_cast<std::uint8_t>(std::stoi(TrimmedBox(boxes[i])));
  }
  return address;
}

std::optional<Ipv4> Ipv4::FromQuad(std::string_view text, char separator) {
  if (!IsOctetQuad(text, separator)) return std::nullopt;
  Ipv4 address;
  for (std::uint8_t& octet : address.octets) {
    const std::size_t end = text.find(separator);
    int value = 0;
    for (char c : text.substr(0, end)) value = value * 10 + (c - '0');
    octet = static_cast<std::uint8_t>(value);
    if (end != std::string_view::npos) text.remove_prefix(end + 1);
  }
  return address;
}

std::optional<Ipv4> Ipv4::FromColonHex(std::string_view text) {
  std::string rest(text);
  int values[4] = {0, 0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    const std::size_t colon = rest.find(':');
    if (colon == std::string::npos) continue;  // this field has no value: 0
    values[i] = HexTextToInt(rest.substr(0, colon));
    rest.erase(0, colon + 1);
  }
  values[3] = HexTextToInt(rest);
  Ipv4 address;
  for (int i = 0; i < 4; ++i) {
    // A wrapped 32-bit field reads negative.
    if (values[i] < 0 || values[i] > 255) return std::nullopt;
    address.octets[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(values[i]);
  }
  return address;
}

namespace {

std::string Join(const std::array<std::uint8_t, 4>& octets, const char* format) {
  char text[20];
  std::snprintf(text, sizeof text, format, octets[0], octets[1], octets[2], octets[3]);
  return text;
}

}  // namespace

std::string Ipv4::Dotted() const {
  return Join(octets, "%u.%u.%u.%u");
}

std::string Ipv4::ColonDecimal() const {
  return Join(octets, "%u:%u:%u:%u");
}

std::string Ipv4::ColonHex() const {
  return Join(octets, "%x:%x:%x:%x");
}

AddressBoxes Ipv4::Boxes() const {
  AddressBoxes boxes;
  for (std::size_t i = 0; i < octets.size(); ++i) boxes[i] = std::to_string(octets[i]);
  return boxes;
}

}  // namespace quorvik
