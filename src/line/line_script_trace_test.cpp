// The Line Configuration page's whole Apply (without a LAN change) for each
// encapsulation, kept as golden traces under testdata/traces/line_<case>.txt:
// the simulated router's tests replay them and read the set-up back, so the
// console and the simulator agree on the lines without linking each other.
// The case names are those of the router's listing fixtures
// (testdata/listings/<command>/<case>.txt).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "line/line_script.h"
#include "platform/testing/golden_trace.h"

namespace quorvik {
namespace {

// The page's values for one Apply; the LAN and WAN texts as it composes
// them (masks in colon-hex).
struct ApplyCase {
  const char* name;
  LineProtocol protocol = LineProtocol::kBridged;
  bool llc = true;
  bool nat = true;
  bool obtain = false;
  bool pptp = false;
  bool dns = false;
  std::string userName = "user@isp";
  std::string password = "secret";
};

std::vector<std::string> ApplyLines(const ApplyCase& s) {
  LineSettings settings;
  settings.protocol = s.protocol;
  settings.framing = s.llc ? FramingMode::kLlc : FramingMode::kVcMux;
  settings.vpi = "8";
  settings.vci = "35";
  settings.natEnabled = s.nat ? 1 : 0;
  settings.obtainWanAutomatically = s.obtain ? 1 : 0;
  settings.pptpEnabled = s.pptp ? 1 : 0;
  settings.dnsServerDiscovery = s.dns ? 1 : 0;
  settings.channel = "1";
  settings.userName = s.userName;
  settings.password = s.password;
  LineSessionState texts;
  texts.lanIpText = "192.168.1.1";
  texts.lanMask = AddressReading::Of(*Ipv4::FromQuad("255.255.255.0", '.'));
  if (WanAddressesInUse(settings)) {
    texts.wanIpText = "10.0.0.2";
    texts.wanMask = AddressReading::Of(*Ipv4::FromQuad("255.255.255.0", '.'));
    texts.gatewayText = "10.0.0.1";
  }
  LineScriptEffects effects;
  Script apply = ClearLineScript();
  apply.Append(ProtocolScript(settings, texts, effects));
  apply.Append(EndScript(false, texts.lanIpText));
  return apply.Lines();
}

TEST(LineScriptTraceTest, EachEncapsulationsApplyIsTheGoldenTrace) {
  using P = LineProtocol;
  const ApplyCase setUps[] = {
      {.name = "bridged_fixed", .protocol = P::kBridged},
      {.name = "bridged_dhcp", .protocol = P::kBridged, .llc = false, .obtain = true},
      {.name = "routed", .protocol = P::kRouted},
      {.name = "ipoa", .protocol = P::kIPoA},
      {.name = "pppoa_localip", .protocol = P::kPPPoA},
      {.name = "pppoa_obtain", .protocol = P::kPPPoA, .llc = false, .obtain = true, .dns = true},
      {.name = "pppoa_pptp", .protocol = P::kPPPoA, .nat = false, .pptp = true},
      {.name = "pppoe", .protocol = P::kPPPoE, .llc = false, .dns = true},
      {.name = "pppoe_pptp", .protocol = P::kPPPoE, .llc = false, .nat = false, .pptp = true},
      {.name = "transparent_bridge", .protocol = P::kTransparentBridge, .nat = false},
      // The demo router's WAN side (a case of its own: no listing fixture).
      {.name = "demo_pppoe",
       .protocol = P::kPPPoE,
       .llc = false,
       .dns = true,
       .userName = "demo@isp",
       .password = "demo"},
  };
  for (const ApplyCase& s : setUps) {
    SCOPED_TRACE(s.name);
    testing::ExpectGoldenTrace(std::string("line_") + s.name, ApplyLines(s));
  }
}

}  // namespace
}  // namespace quorvik
