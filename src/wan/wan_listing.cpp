#include "wan/wan_listing.h"

#include "reply/reply_text.h"

namespace quorvik {

bool FindWord(const std::string& reply, const std::string& key, int k, std::string& out) {
  return FindLineWord(reply, key, 1, k, out);
}

std::string WordOf(const std::string& reply, const std::string& key, int k) {
  std::string word;
  FindWord(reply, key, k, word);
  return word;
}

FramingMode BridgePortFraming(std::string_view text) {
  return Contains(text, "mode=vcmuxbridged") ? FramingMode::kVcMux : FramingMode::kLlc;
}

FramingMode RoutedFraming(std::string_view text) {
  return Contains(text, "mode=llcrouted") ? FramingMode::kLlc : FramingMode::kVcMux;
}

void PvcOfSpec(const std::string& spec, std::string& vpi, std::string& vci) {
  if (Contains(spec, "/vpci=")) {
    std::string word = spec;
    ParseVpciField(word, vpi, vci);
  } else {
    vpi = "0";
    vci = "0";
  }
}

std::string IpatmPvcOf(const std::string& pvcReply, const std::string& device) {
  return WordOf(pvcReply, device, kIpatmPvcWord);
}

bool FindSubnetMask(const std::string& subnetReply, const std::string& device, std::string& out) {
  return FindWord(subnetReply, device + ".home", 5, out);
}

bool NatOn(const std::string& natReply, const std::string& device) {
  return Contains(natReply, "nat add " + device);
}

bool ReadDefaultGateway(const std::string& routeReply, std::string& out) {
  if (!Contains(routeReply, "route add")) return false;
  FindWord(routeReply, "0.0.0.0", 5, out);
  return true;
}

void ReadPppLogin(const std::string& pppReply, std::string& channel, std::string& userName,
                  std::string& password) {
  FindWord(pppReply, "welogin", 1, channel);
  FindWord(pppReply, "welogin", 3, userName);
  FindWord(pppReply, "welogin", 4, password);
}

void ReadPppFraming(const std::string& pppReply, FramingMode& framing) {
  if (!Contains(pppReply, "llc")) {
    framing = FramingMode::kVcMux;
    return;
  }
  std::string word;
  if (FindWord(pppReply, "llc", 3, word) && Contains(word, "1")) framing = FramingMode::kLlc;
}

void ReadPppPvc(const std::string& pppReply, const std::string& key, std::string& vpi,
                std::string& vci) {
  FindWord(pppReply, key, 4, vpi);
  FindWord(pppReply, key, 5, vci);
}

bool PrimaryDnsRelayOn(const std::string& pppReply) {
  return Contains(pppReply, "enableprimarydns");
}

bool PptpTunnelListed(const std::string& pptpReply) {
  return Contains(pptpReply, "Tunnel");
}

bool WanAddressesInUse(LineProtocol protocol, bool obtainWan, bool pptp) {
  using P = LineProtocol;
  return (protocol == P::kBridged && !obtainWan) || protocol == P::kRouted ||
         protocol == P::kIPoA || (protocol == P::kPPPoA && !pptp && !obtainWan);
}

bool GatewayInUse(LineProtocol protocol, bool obtainWan, bool pptp) {
  return WanAddressesInUse(protocol, obtainWan, pptp) ||
         (protocol == LineProtocol::kPPPoA && !pptp);
}

const char* PvcNumberFormError(const std::string& text, PvcNumber which) {
  const bool vpi = which == PvcNumber::kVpi;
  if (text.empty()) return vpi ? "Please set VPI." : "Please set VCI.";
  if (!IsAllDigits(text)) return vpi ? "Error in VPI." : "Error in VCI.";
  return nullptr;
}

const char* PvcNumberRangeError(const std::string& text, PvcNumber which) {
  if (which == PvcNumber::kVpi) {
    return IsNumberUpTo(text, kMaxVpi) ? nullptr : "Error in VPI: it can be 0 to 255.";
  }
  return IsNumberUpTo(text, kMaxVci) ? nullptr : "Error in VCI: it can be 0 to 65535.";
}

}  // namespace quorvik
