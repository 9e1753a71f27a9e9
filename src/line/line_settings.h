// LineSettings: the Line Configuration page's values, one field per control
// of its form (kept as text, as the form shows them), plus the LAN address
// and mask as they stood when the page was last activated or applied.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "dialogs/line_session_state.h"
#include "reply/reply_text.h"
#include "wan/ipv4.h"
#include "wan/wan_listing.h"
#include "wan/wan_records.h"

namespace quorvik {

struct LineSettings {
  LineProtocol protocol = LineProtocol::kBridged;
  std::string vci;
  std::string vpi;
  bool natEnabled = false;
  std::string channel;
  std::string userName;
  std::string password;
  FramingMode framing = FramingMode::kNone;
  bool obtainWanAutomatically = false;
  AddressBoxes lanIpBoxes;
  AddressBoxes lanMaskBoxes;
  AddressBoxes wanIpBoxes;
  AddressBoxes gatewayBoxes;
  AddressBoxes wanMaskBoxes;
  bool pptpEnabled = false;
  bool dnsServerDiscovery = false;
  std::string lanIpAtActivation;
  // The mask boxes' value at activation; nullopt when they held no mask.
  std::optional<Ipv4> lanMaskAtActivation;
};

// The page's fields as the router holds them once it has them, with the
// WAN address as the page's text.
inline HeldLine HeldLineOf(const LineSettings& s, const std::string& wanIp) {
  return {s.protocol, s.vpi, s.vci, s.userName, s.password, wanIp, s.dnsServerDiscovery};
}

// Whether Apply composes and sends the WAN address texts (see
// WanAddressesInUse).
inline bool WanAddressesInUse(const LineSettings& s) {
  return WanAddressesInUse(s.protocol, s.obtainWanAutomatically, s.pptpEnabled);
}

}  // namespace quorvik
