#include "line/pvc_opening.h"

namespace quorvik {

MultiPvcOpening OpeningFromLine(const LineSettings& s, const LineSessionState& texts) {
  using P = LineProtocol;
  MultiPvcOpening o;
  const bool noWanAddress =
      s.protocol == P::kPPPoE || s.protocol == P::kTransparentBridge ||
      (s.protocol == P::kPPPoA && (s.obtainWanAutomatically == 1 || s.pptpEnabled == 1));
  o.wanIp = noWanAddress ? " " : texts.wanIpText;
  o.wanMask = noWanAddress ? " " : texts.wanMaskText;
  if (s.obtainWanAutomatically == 1 && (s.protocol == P::kBridged || s.protocol == P::kPPPoA)) {
    o.wanIp = "dhcp";
  }
  o.lanIp = texts.lanIpText;
  o.lanMask = texts.lanMaskText;
  o.vpi = s.vpi;
  o.vci = s.vci;
  o.pppChannel = s.channel;
  o.pppPassword = s.password;
  o.pppUserName = s.userName;
  if (s.protocol == P::kIPoA) o.remoteIp = texts.gatewayText;
  const bool gatewayInUse = (s.protocol == P::kBridged && s.obtainWanAutomatically == 0) ||
                            s.protocol == P::kRouted || s.protocol == P::kIPoA ||
                            (s.protocol == P::kPPPoA && s.pptpEnabled == 0);
  if (gatewayInUse) o.defaultGateway = texts.gatewayText;
  o.protocol = s.protocol;
  o.framing = s.framing;
  o.nat = s.natEnabled;
  o.pendingPppSeed = 0;
  o.pptpTunnel = s.pptpEnabled;
  const bool ppp = s.protocol == P::kPPPoA || s.protocol == P::kPPPoE;
  o.primaryDnsRelay = ppp && s.dnsServerDiscovery == 1 ? 1 : 0;
  return o;
}

}  // namespace quorvik
