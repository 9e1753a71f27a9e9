#include "line/pvc_opening.h"

#include "wan/wan_listing.h"

namespace quorvik {

MultiPvcOpening OpeningFromLine(const LineSettings& s, const LineSessionState& texts) {
  using P = LineProtocol;
  MultiPvcOpening o;
  const bool obtain = s.obtainWanAutomatically;
  const bool pptp = s.pptpEnabled;
  // Bridged obtaining its address shows "dhcp" and the (empty) mask text.
  const bool noWanAddress =
      !WanAddressesInUse(s.protocol, obtain, pptp) && s.protocol != P::kBridged;
  o.wanIp = noWanAddress ? " " : texts.wanIpText;
  const std::optional<Ipv4> wanMask = texts.wanMask.value();
  o.wanMask = noWanAddress ? " " : wanMask ? wanMask->ColonDecimal() : std::string();
  if (obtain && (s.protocol == P::kBridged || s.protocol == P::kPPPoA)) {
    o.wanIp = "dhcp";
  }
  o.lanIp = texts.lanIpText;
  o.lanMask = texts.lanMask.value().value_or(Ipv4{});
  o.vpi = s.vpi;
  o.vci = s.vci;
  o.pppChannel = s.channel;
  o.pppPassword = s.password;
  o.pppUserName = s.userName;
  if (s.protocol == P::kIPoA) o.remoteIp = texts.gatewayText;
  if (GatewayInUse(s.protocol, obtain, pptp)) o.defaultGateway = texts.gatewayText;
  o.protocol = s.protocol;
  o.framing = s.framing;
  o.nat = s.natEnabled;
  o.pendingPppPvc = false;
  o.pptpTunnel = pptp;
  o.primaryDnsRelay = IsPppProtocol(s.protocol) && s.dnsServerDiscovery;
  return o;
}

}  // namespace quorvik
