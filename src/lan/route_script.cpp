#include "lan/route_script.h"

#include "reply/reply_text.h"

namespace quorvik {

RouteMask RouteMaskOf(const AddressBoxes& boxes) {
  Ipv4 mask;
  for (std::size_t i = 0; i < 4; ++i) {
    std::string box = boxes[i];
    if (!IsOctetText(box)) return {std::nullopt, i + 1};
    mask.octets[i] = static_cast<std::uint8_t>(std::stoi(box));
  }
  return {mask, 0};
}

BuiltLine RouteAddLine(const RouteValues& values) {
  // A copy: the boxes are read trimmed, and the page keeps what was typed.
  RouteValues v = values;
  if (v.label.empty() || !AllBoxesFilled(v.destination) || !AllBoxesFilled(v.nextHop)) {
    return {{},
            "Please make sure you have entered the Label,Destination Ip ,NextHop before you "
            "click Add"};
  }
  // The label goes into the line as one word and names the route later.
  if (!IsCommandWord(v.label)) {
    return {{},
            "Error in Label: it cannot hold spaces, \">\", control characters or "
            "characters outside printable ASCII."};
  }
  if (v.label.size() > kRouteLabelMax) {
    return {{}, "Error in Label: it can have at most 31 characters."};
  }

  std::string line = "ip route add " + v.label + " ";
  for (std::size_t i = 0; i < 4; ++i) {
    if (!IsOctetText(v.destination[i])) {
      return {{}, "Error in Destination IP" + std::to_string(i + 1) + " address"};
    }
  }
  line += JoinQuad(OctetNumbers(v.destination), ".") + " ";
  for (std::size_t i = 0; i < 4; ++i) {
    if (!IsOctetText(v.nextHop[i])) return {{}, "Error in GateWay field " + std::to_string(i + 1)};
  }
  line += JoinQuad(OctetNumbers(v.nextHop), ".") + " ";

  if (AllBoxesFilled(v.netmask)) {
    const RouteMask mask = RouteMaskOf(v.netmask);
    if (!mask.mask) return {{}, "Error in NetMask field" + std::to_string(mask.badBox)};
    line += mask.mask->ColonHex() + " ";
  } else {
    line += "ff:ff:ff:0 ";
  }

  if (v.cost.empty()) {
    line += "1 ";
  } else if (!IsAllDigits(v.cost)) {
    return {{}, "Error in Cost entry."};
  } else if (!IsNumberUpTo(v.cost, kRouteCostMax)) {
    return {{}, "Error in Cost entry: it can be 0 to 65535."};
  } else {
    line += v.cost + " ";
  }
  if (v.timeout.empty()) {
    line += "0";
  } else if (!IsAllDigits(v.timeout)) {
    return {{}, "Error in Timeout entry"};
  } else if (!IsNumberUpTo(v.timeout, kRouteTimeoutMax)) {
    return {{}, "Error in Timeout entry: it can have at most 9 digits."};
  } else {
    line += v.timeout + " ";
  }
  // Ended like every other line, so a router that reads lines runs it on
  // its own instead of waiting and gluing it to the next one.
  return {line + "\r\n", {}};
}

std::string RouteDeleteLine(const std::string& label) {
  return "ip route delete " + label.substr(0, kRouteLabelMax) + "\r\n";
}

}  // namespace quorvik
