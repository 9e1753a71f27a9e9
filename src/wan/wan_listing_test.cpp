// The shared WAN readers on lines as the router prints them, and the rules
// on the WAN values both forms apply.
#include "wan/wan_listing.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvik {
namespace {

using P = LineProtocol;

TEST(WanListing, PvcOfSpecAndFraming) {
  struct Case {
    std::string spec;
    std::string vpi, vci;
    FramingMode bridge, routed;
  } const cases[] = {
      {"//bun/port=atm/rfc1483=1/mode=llcbridged/vpci=0.35", "0", "35", FramingMode::kLlc,
       FramingMode::kVcMux},
      {"//bun/port=atm/rfc1483=1/mode=vcmuxbridged/vpci=8.36", "8", "36", FramingMode::kVcMux,
       FramingMode::kVcMux},
      {"//bun/port=atm/rfc1483=1/mode=llcrouted/vpci=0.36'dhcp", "0", "36", FramingMode::kLlc,
       FramingMode::kLlc},
      {"//bun/port=atm/rfc1483=1/mode=vcmuxrouted", "0", "0", FramingMode::kLlc,
       FramingMode::kVcMux},
      {"", "0", "0", FramingMode::kLlc, FramingMode::kVcMux},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spec);
    std::string vpi = "x", vci = "y";
    PvcOfSpec(c.spec, vpi, vci);
    EXPECT_EQ(vpi, c.vpi);
    EXPECT_EQ(vci, c.vci);
    EXPECT_EQ(BridgePortFraming(c.spec), c.bridge);
    EXPECT_EQ(RoutedFraming(c.spec), c.routed);
  }
}

TEST(WanListing, DeviceSubnetNatAndRoute) {
  const std::string dev =
      "ip device\r\ndevice wan1 ptp //bun/port=atm/rfc1483=1/mode=llcrouted/vpci=8.35 mtu 1500 "
      "up addr 10.0.0.2\r\n> ";
  EXPECT_EQ(WordOf(dev, "ptp", kDeviceNameWord), "wan1");
  EXPECT_EQ(WordOf(dev, "wan1", kDeviceAddressWord), "10.0.0.2");
  EXPECT_EQ(WordOf(dev, "missing", kDeviceNameWord), "");

  std::string mask = "kept";
  EXPECT_FALSE(FindSubnetMask("subnet lan.home . 10.0.0.1 ff:0:0:0\n", "wan1", mask));
  EXPECT_EQ(mask, "kept");
  EXPECT_TRUE(FindSubnetMask("subnet wan1.home . 10.0.0.2 ff:ff:ff:fc\n", "wan1", mask));
  EXPECT_EQ(mask, "ff:ff:ff:fc");

  EXPECT_TRUE(NatOn("nat add wan1\n", "wan1"));
  EXPECT_FALSE(NatOn("nat add wan2\n", "wan1"));

  std::string gateway = "kept";
  EXPECT_FALSE(ReadDefaultGateway("ip route\r\n> ", gateway));
  EXPECT_EQ(gateway, "kept");
  EXPECT_TRUE(ReadDefaultGateway("route add default 0.0.0.0 10.0.0.1 0:0:0:0\n", gateway));
  EXPECT_EQ(gateway, "10.0.0.1");
}

TEST(WanListing, PppConfiguration) {
  const std::string ppp =
      "1 pvc atm 8 35\n1 welogin bob pw0rd\n1 llc 1\n1 enableprimarydns relay\n";
  std::string channel, user, password, vpi, vci;
  ReadPppLogin(ppp, channel, user, password);
  EXPECT_EQ(channel, "1");
  EXPECT_EQ(user, "bob");
  EXPECT_EQ(password, "pw0rd");
  ReadPppPvc(ppp, "pvc atm", vpi, vci);
  EXPECT_EQ(vpi + "/" + vci, "8/35");
  EXPECT_TRUE(PrimaryDnsRelayOn(ppp));
  EXPECT_FALSE(PptpTunnelListed(ppp));

  struct Case {
    std::string reply;
    FramingMode before, after;
  } const framings[] = {
      {"1 llc 1\n", FramingMode::kNone, FramingMode::kLlc},
      {"1 llc 0\n", FramingMode::kNone, FramingMode::kNone},  // kept as it was
      {"1 llc 0\n", FramingMode::kLlc, FramingMode::kLlc},
      {"1 pvc atm 8 35\n", FramingMode::kLlc, FramingMode::kVcMux},
  };
  for (const Case& c : framings) {
    SCOPED_TRACE(c.reply);
    FramingMode framing = c.before;
    ReadPppFraming(c.reply, framing);
    EXPECT_EQ(framing, c.after);
  }
}

TEST(WanRules, AddressesAndGatewayInUse) {
  struct Case {
    P protocol;
    bool obtain, pptp, addresses, gateway;
  } const cases[] = {
      {P::kBridged, false, false, true, true},
      {P::kBridged, true, false, false, false},
      {P::kRouted, true, true, true, true},
      {P::kIPoA, true, false, true, true},
      {P::kPPPoA, false, false, true, true},
      {P::kPPPoA, true, false, false, true},
      {P::kPPPoA, false, true, false, false},
      {P::kPPPoE, false, false, false, false},
      {P::kTransparentBridge, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.protocol) * 4 + c.obtain * 2 + c.pptp);
    EXPECT_EQ(WanAddressesInUse(c.protocol, c.obtain, c.pptp), c.addresses);
    EXPECT_EQ(GatewayInUse(c.protocol, c.obtain, c.pptp), c.gateway);
  }
}

TEST(WanRules, PvcNumberMessages) {
  struct Case {
    std::string text;
    PvcNumber which;
    const char* form;
    const char* range;
  } const cases[] = {
      {"", PvcNumber::kVpi, "Please set VPI.", "Error in VPI: it can be 0 to 255."},
      {"1x", PvcNumber::kVci, "Error in VCI.", "Error in VCI: it can be 0 to 65535."},
      {"255", PvcNumber::kVpi, nullptr, nullptr},
      {"256", PvcNumber::kVpi, nullptr, "Error in VPI: it can be 0 to 255."},
      {"65535", PvcNumber::kVci, nullptr, nullptr},
      {"065535", PvcNumber::kVci, nullptr, "Error in VCI: it can be 0 to 65535."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const char* form = PvcNumberFormError(c.text, c.which);
    const char* range = PvcNumberRangeError(c.text, c.which);
    EXPECT_EQ(form == nullptr ? std::string("-") : form, c.form == nullptr ? "-" : c.form);
    EXPECT_EQ(range == nullptr ? std::string("-") : range, c.range == nullptr ? "-" : c.range);
  }
}

}  // namespace
}  // namespace quorvik
