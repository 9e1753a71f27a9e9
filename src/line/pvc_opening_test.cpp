// The opening fields the Line page hands the Multiple PVC dialog, by
// encapsulation and its options.
#include "line/pvc_opening.h"

#include <gtest/gtest.h>

namespace quorvik {
namespace {

using P = LineProtocol;

TEST(OpeningFromLine, TheFieldsTableByEncapsulation) {
  struct Case {
    const char* name;
    P protocol;
    int obtain, pptp, dns;
    std::string wanIp, wanMask, remoteIp, defaultGateway;
    int primaryDnsRelay;
  };
  const Case cases[] = {
      {"bridged", P::kBridged, 0, 0, 0, "10.0.0.2", "255:255:255:0", "", "10.0.0.1", 0},
      {"bridged, obtained", P::kBridged, 1, 0, 0, "dhcp", "255:255:255:0", "", "", 0},
      {"routed", P::kRouted, 0, 0, 0, "10.0.0.2", "255:255:255:0", "", "10.0.0.1", 0},
      {"IPoA", P::kIPoA, 0, 0, 0, "10.0.0.2", "255:255:255:0", "10.0.0.1", "10.0.0.1", 0},
      {"PPPoA", P::kPPPoA, 0, 0, 1, "10.0.0.2", "255:255:255:0", "", "10.0.0.1", 1},
      {"PPPoA, obtained", P::kPPPoA, 1, 0, 0, "dhcp", " ", "", "10.0.0.1", 0},
      {"PPPoA over PPTP", P::kPPPoA, 0, 1, 0, " ", " ", "", "", 0},
      {"PPPoE", P::kPPPoE, 0, 0, 1, " ", " ", "", "", 1},
      {"transparent bridge", P::kTransparentBridge, 0, 0, 0, " ", " ", "", "", 0},
  };
  LineSessionState texts;
  texts.lanIpText = "127.0.0.1";
  texts.lanMask = AddressReading::Of(*Ipv4::FromQuad("255.255.255.0", '.'));
  texts.wanIpText = "10.0.0.2";
  texts.wanMask = AddressReading::Of(*Ipv4::FromQuad("255.255.255.0", '.'));
  texts.gatewayText = "10.0.0.1";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LineSettings s;
    s.protocol = c.protocol;
    s.obtainWanAutomatically = c.obtain;
    s.pptpEnabled = c.pptp;
    s.dnsServerDiscovery = c.dns;
    s.vpi = "8";
    s.vci = "35";
    s.channel = "1";
    s.userName = "u";
    s.password = "p";
    s.natEnabled = 1;
    s.framing = FramingMode::kLlc;
    const MultiPvcOpening o = OpeningFromLine(s, texts);
    EXPECT_EQ(o.wanIp, c.wanIp);
    EXPECT_EQ(o.wanMask, c.wanMask);
    EXPECT_EQ(o.remoteIp, c.remoteIp);
    EXPECT_EQ(o.defaultGateway, c.defaultGateway);
    EXPECT_EQ(o.primaryDnsRelay, c.primaryDnsRelay);
    EXPECT_EQ(o.lanIp, "127.0.0.1");
    EXPECT_EQ(o.lanMask.ColonHex(), "ff:ff:ff:0");
    EXPECT_EQ(o.pptpTunnel, c.pptp);
    EXPECT_EQ(o.pendingPppPvc, 0);
    EXPECT_EQ(o.protocol, c.protocol);
    EXPECT_EQ(o.vpi + "/" + o.vci, "8/35");
    EXPECT_EQ(o.pppUserName + o.pppPassword + o.pppChannel, "up1");
  }
}

}  // namespace
}  // namespace quorvik
