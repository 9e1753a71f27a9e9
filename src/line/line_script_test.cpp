// The Line Configuration page's Apply scripts, byte for byte: each row
// gives the page's values and the exact trace the router must see (lines,
// steps of the Wait window's bar, pauses), with the number of steps so that
// a step moved across a line boundary shows at once.
#include "line/line_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace quorvik {
namespace {

using Trace = std::vector<std::string>;

const std::string kStep = "(step)";
const std::string kLanDev = "batch add ip device add lan ether //edd 127.0.0.1\r\n";
const std::string kLanNet = "batch add ip subnet add lan.home . 127.0.0.1 ff:ff:ff:0\r\n";
const std::string kRipAccept = "batch add ip rip accept all none\r\n";
const std::string kRipSend = "batch add ip rip send all none\r\n";
const std::string kRelay = "batch add ip relay all\r\n";
const std::string kRoute = "batch add ip route add default 0.0.0.0 127.0.1.1 0:0:0:0\r\n";

int StepCount(const Trace& trace) {
  return static_cast<int>(std::count(trace.begin(), trace.end(), kStep));
}

// One Apply: the page's values, the address texts it composed (the LAN
// texts are the same in every row) and what the script must be.
struct Case {
  const char* name;
  LineProtocol protocol = LineProtocol::kBridged;
  FramingMode framing = FramingMode::kNone;
  std::string vpi = "8";
  std::string vci = "35";
  int nat = 0;
  int obtain = 0;
  int pptp = 0;
  int dns = 0;
  std::string channel = {};
  std::string userName = {};
  std::string password = {};
  std::string wanIpText = {};
  std::string wanMaskText = {};
  std::string gatewayText = {};
  Trace trace = {};
  int steps = 0;
  LineScriptEffects effects = {};
};

std::ostream& operator<<(std::ostream& os, const Case& c) {
  return os << c.name;
}

class ProtocolScriptTest : public testing::TestWithParam<Case> {};

TEST_P(ProtocolScriptTest, SendsTheTableLinesWithTheirSteps) {
  const Case& c = GetParam();
  LineSettings settings;
  settings.protocol = c.protocol;
  settings.framing = c.framing;
  settings.vpi = c.vpi;
  settings.vci = c.vci;
  settings.natEnabled = c.nat;
  settings.obtainWanAutomatically = c.obtain;
  settings.pptpEnabled = c.pptp;
  settings.dnsServerDiscovery = c.dns;
  settings.channel = c.channel;
  settings.userName = c.userName;
  settings.password = c.password;
  LineSessionState texts;
  texts.lanIpText = "127.0.0.1";
  texts.lanMask = AddressReading::Of(*Ipv4::FromQuad("255.255.255.0", '.'));
  texts.wanIpText = c.wanIpText;
  if (!c.wanMaskText.empty()) {
    texts.wanMask = AddressReading::Parsed(Ipv4::FromColonHex(c.wanMaskText));
  }
  texts.gatewayText = c.gatewayText;
  // Left over from an earlier Apply: every field must be rewritten.
  LineScriptEffects effects{false, false};

  const Trace trace = ProtocolScript(settings, texts, effects).Trace();

  EXPECT_EQ(trace, c.trace);
  EXPECT_EQ(StepCount(trace), c.steps);
  // The row's own count guards the row: a step typed in the wrong place in
  // the expected trace would otherwise pass unnoticed.
  EXPECT_EQ(StepCount(c.trace), c.steps);
  EXPECT_EQ(effects, c.effects);
}

std::string CaseName(const testing::TestParamInfo<Case>& info) {
  return info.param.name;
}

const Case kBridgedCases[] = {
    {.name = "FixedWan",
     .protocol = LineProtocol::kBridged,
     .framing = FramingMode::kLlc,
     .wanIpText = "127.0.1.2",
     .wanMaskText = "ff:ff:ff:fc",
     .gatewayText = "127.0.1.1",
     .trace = {"batch add bridge device add //bun/port=atm/rfc1483=1/mode=llcbridged/vpci=8.35\r\n",
               kStep, kLanDev, kLanNet, kStep,
               "batch add ip device add wandevice bridge //bridge 127.0.1.2\r\n",
               "batch add ip subnet add wandevice.home . 127.0.1.2 ff:ff:ff:fc\r\n", kStep,
               kRipAccept, kRipSend, kStep, kRoute, kStep, kRelay, kStep},
     .steps = 6,
     .effects = {true, true}},
    // The gateway text is given here although the page does not compose it
    // with obtain ticked: the script must still send no route. No framing
    // button selected frames as VC MUX.
    {.name = "ObtainWan",
     .protocol = LineProtocol::kBridged,
     .framing = FramingMode::kNone,
     .vpi = "0",
     .vci = "35",
     .obtain = 1,
     .gatewayText = "127.0.1.1",
     .trace =
         {"batch add bridge device add //bun/port=atm/rfc1483=1/mode=vcmuxbridged/vpci=0.35\r\n",
          kStep, kLanDev, kLanNet, kStep,
          "batch add ip device add wandevice bridge //bridge dhcp\r\n", kStep, kRipAccept, kRipSend,
          kStep, kStep, kRelay, kStep},
     .steps = 6,
     .effects = {true, true}},
    {.name = "WithNat",
     .protocol = LineProtocol::kBridged,
     .framing = FramingMode::kVcMux,
     .nat = 1,
     .wanIpText = "127.0.1.2",
     .wanMaskText = "ff:ff:ff:fc",
     .gatewayText = "127.0.1.1",
     .trace =
         {"batch add bridge device add //bun/port=atm/rfc1483=1/mode=vcmuxbridged/vpci=8.35\r\n",
          kStep, kLanDev, kLanNet, kStep,
          "batch add ip device add wandevice bridge //bridge 127.0.1.2\r\n",
          "batch add ip subnet add wandevice.home . 127.0.1.2 ff:ff:ff:fc\r\n", kStep, kRipAccept,
          kRipSend, kStep, kRoute, kStep, kRelay, "batch add ip nat add wandevice\r\n", kStep},
     .steps = 6,
     .effects = {true, true}},
};
INSTANTIATE_TEST_SUITE_P(Bridged, ProtocolScriptTest, testing::ValuesIn(kBridgedCases), CaseName);

const Case kRoutedAndIpoaCases[] = {
    {.name = "RoutedLlcWithNat",
     .protocol = LineProtocol::kRouted,
     .framing = FramingMode::kLlc,
     .nat = 1,
     .wanIpText = "127.0.1.2",
     .wanMaskText = "ff:ff:ff:fc",
     .gatewayText = "127.0.1.1",
     .trace = {kLanDev, kStep, kLanNet, kStep, kStep,
               "batch add ip device add wan1 ptp "
               "//bun/port=atm/rfc1483=1/mode=llcrouted/vpci=8.35 127.0.1.2\r\n",
               "batch add ip subnet add wan1.home . 127.0.1.2 ff:ff:ff:fc\r\n", kRelay, kRipAccept,
               kRipSend, kStep, kRoute, kStep, "batch add ip nat add wan1\r\n", kStep},
     .steps = 6,
     .effects = {true, true}},
    {.name = "RoutedVcMux",
     .protocol = LineProtocol::kRouted,
     .framing = FramingMode::kVcMux,
     .wanIpText = "127.0.1.2",
     .wanMaskText = "ff:ff:ff:fc",
     .gatewayText = "127.0.1.1",
     .trace = {kLanDev, kStep, kLanNet, kStep, kStep,
               "batch add ip device add wan1 ptp "
               "//bun/port=atm/rfc1483=1/mode=vcmuxrouted/vpci=8.35 127.0.1.2\r\n",
               "batch add ip subnet add wan1.home . 127.0.1.2 ff:ff:ff:fc\r\n", kRelay, kRipAccept,
               kRipSend, kStep, kRoute, kStep, kStep},
     .steps = 6,
     .effects = {true, true}},
    // Without a gateway the route goes and so does the step that follows it.
    {.name = "RoutedNoGateway",
     .protocol = LineProtocol::kRouted,
     .framing = FramingMode::kNone,
     .wanIpText = "127.0.1.2",
     .wanMaskText = "ff:ff:ff:fc",
     .trace = {kLanDev, kStep, kLanNet, kStep, kStep,
               "batch add ip device add wan1 ptp "
               "//bun/port=atm/rfc1483=1/mode=vcmuxrouted/vpci=8.35 127.0.1.2\r\n",
               "batch add ip subnet add wan1.home . 127.0.1.2 ff:ff:ff:fc\r\n", kRelay, kRipAccept,
               kRipSend, kStep, kStep},
     .steps = 5,
     .effects = {true, true}},
    {.name = "IpoaWithGatewayAndNat",
     .protocol = LineProtocol::kIPoA,
     .nat = 1,
     .wanIpText = "127.0.1.2",
     .wanMaskText = "ff:ff:ff:fc",
     .gatewayText = "127.0.1.1",
     .trace = {kLanDev, kStep, kLanNet, kStep,
               "batch add ip device add wanIPOA1 atm //atm 127.0.1.2\r\n",
               "batch add ip subnet add wanIPOA1.home . 127.0.1.2 ff:ff:ff:fc\r\n", kStep, kRelay,
               kRipAccept, kRipSend, kStep, kRoute, kStep,
               "batch add ip ipatm pvc add wanIPOA1 atm 8/35 remoteip 127.0.1.1\r\n", kStep,
               "batch add ip nat add wanIPOA1\r\n"},
     .steps = 6,
     .effects = {true, true}},
    // The PVC line then ends right after the VCI.
    {.name = "IpoaWithoutGateway",
     .protocol = LineProtocol::kIPoA,
     .wanIpText = "127.0.1.2",
     .wanMaskText = "ff:ff:ff:fc",
     .trace = {kLanDev, kStep, kLanNet, kStep,
               "batch add ip device add wanIPOA1 atm //atm 127.0.1.2\r\n",
               "batch add ip subnet add wanIPOA1.home . 127.0.1.2 ff:ff:ff:fc\r\n", kStep, kRelay,
               kRipAccept, kRipSend, kStep, kStep,
               "batch add ip ipatm pvc add wanIPOA1 atm 8/35\r\n", kStep},
     .steps = 6,
     .effects = {true, true}},
};
INSTANTIATE_TEST_SUITE_P(RoutedAndIpoa, ProtocolScriptTest, testing::ValuesIn(kRoutedAndIpoaCases),
                         CaseName);

// Channel 2 or 3 in some rows shows that the DNS relay and the local
// gateway always name PPP channel 1.
const Case kPppCases[] = {
    {.name = "PppoaFixedWanLlcWithNat",
     .protocol = LineProtocol::kPPPoA,
     .framing = FramingMode::kLlc,
     .nat = 1,
     .channel = "2",
     .userName = "alice",
     .password = "s3cret",
     .wanIpText = "127.0.1.2",
     .wanMaskText = "ff:ff:ff:fc",
     .gatewayText = "127.0.1.1",
     .trace = {kLanDev,
               kStep,
               kLanNet,
               "batch add ip device add ppp_device ether //ppp/DEVICE=2 127.0.1.2\r\n",
               "batch add ip subnet add ppp_device.home . 127.0.1.2 ff:ff:ff:fc\r\n",
               kRoute,
               "batch add ppp interface 2 localip 127.0.1.2\r\n",
               kStep,
               "batch add ppp 2 pvc 8 35 ip\r\n",
               kStep,
               kStep,
               "batch add ppp 2 welogin alice s3cret\r\n",
               kStep,
               "batch add ppp 1 gateway local\r\n",
               "batch add ppp 2 enable\r\n",
               "batch add ip nat add ppp_device\r\n",
               "batch add ppp 2 llc 1\r\n",
               kStep,
               "batch add ppp 2 echo every 10\r\n",
               kRelay,
               kRipAccept,
               kRipSend},
     .steps = 6,
     .effects = {false, true}},
    // Obtain ticked: no subnet, route or "interface" line, even with a
    // gateway text at hand.
    {.name = "PppoaObtainWan",
     .protocol = LineProtocol::kPPPoA,
     .framing = FramingMode::kVcMux,
     .vpi = "0",
     .vci = "38",
     .obtain = 1,
     .channel = "1",
     .userName = "bob",
     .password = "pw",
     .gatewayText = "127.0.1.1",
     .trace = {kLanDev, kStep, kLanNet,
               "batch add ip device add ppp_device ether //ppp/DEVICE=1\r\n", kStep,
               "batch add ppp 1 pvc 0 38 ip\r\n", kStep, kStep,
               "batch add ppp 1 welogin bob pw\r\n", kStep, "batch add ppp 1 gateway local\r\n",
               "batch add ppp 1 enable\r\n", "batch add ppp 1 llc 0\r\n", kStep,
               "batch add ppp 1 echo every 10\r\n", kRelay, kRipAccept, kRipSend},
     .steps = 6,
     .effects = {false, true}},
    {.name = "PppoaDnsDiscovery",
     .protocol = LineProtocol::kPPPoA,
     .framing = FramingMode::kNone,
     .dns = 1,
     .channel = "3",
     .userName = "alice",
     .password = "s3cret",
     .wanIpText = "127.0.1.2",
     .wanMaskText = "ff:ff:ff:fc",
     .gatewayText = "127.0.1.1",
     .trace = {kLanDev,
               kStep,
               kLanNet,
               "batch add ip device add ppp_device ether //ppp/DEVICE=3 127.0.1.2\r\n",
               "batch add ip subnet add ppp_device.home . 127.0.1.2 ff:ff:ff:fc\r\n",
               kRoute,
               "batch add ppp interface 3 localip 127.0.1.2\r\n",
               kStep,
               "batch add ppp 3 pvc 8 35 ip\r\n",
               kStep,
               kStep,
               "batch add ppp 3 welogin alice s3cret\r\n",
               kStep,
               "batch add ppp 1 enableprimarydns relay\r\n",
               "batch add ppp 1 gateway local\r\n",
               "batch add ppp 3 enable\r\n",
               "batch add ppp 3 llc 0\r\n",
               kStep,
               "batch add ppp 3 echo every 10\r\n",
               kRelay,
               kRipAccept,
               kRipSend},
     .steps = 6,
     .effects = {true, true}},
    // NAT ticked is ignored through the tunnel; PPPoA takes one step
    // fewer than PPPoE here.
    {.name = "PppoaPptp",
     .protocol = LineProtocol::kPPPoA,
     .framing = FramingMode::kLlc,
     .nat = 1,
     .pptp = 1,
     .channel = "1",
     .trace = {kLanDev, kStep, kLanNet, "batch add ppp 1 pvc 8 35 ip\r\n", kStep,
               "batch add ppp 1 interface 0 \r\n", kStep, "batch add ppp 1 tunnel 1 \r\n", kStep,
               "batch add ppp 1 enable\r\n", kStep, "batch add pptp bind 127.0.0.1\r\n",
               "batch add pptp 1 create listen \r\n", kRelay, kRipAccept, kRipSend},
     .steps = 5,
     .effects = {true, true}},
    {.name = "PppoeWithNat",
     .protocol = LineProtocol::kPPPoE,
     .framing = FramingMode::kVcMux,
     .nat = 1,
     .channel = "1",
     .userName = "alice",
     .password = "s3cret",
     .trace = {kLanDev, kStep, kLanNet,
               "batch add ip device add ppp_device ether //ppp/DEVICE=1 mtu 1492\r\n", kStep,
               "batch add ppp 1 pppoe 8 35 \r\n", kStep, kStep,
               "batch add ppp 1 welogin alice s3cret\r\n", kStep,
               "batch add ppp 1 gateway local\r\n", "batch add ppp 1 enable\r\n",
               "batch add ip nat add ppp_device\r\n", "batch add ppp 1 llc 0\r\n",
               "batch add ppp 1 echo every 10\r\n", kRelay, kRipAccept, kRipSend, kStep},
     .steps = 6,
     .effects = {false, true}},
    {.name = "PppoeDnsDiscovery",
     .protocol = LineProtocol::kPPPoE,
     .framing = FramingMode::kVcMux,
     .vpi = "0",
     .vci = "35",
     .dns = 1,
     .channel = "2",
     .userName = "alice",
     .password = "s3cret",
     .trace = {kLanDev, kStep, kLanNet,
               "batch add ip device add ppp_device ether //ppp/DEVICE=2 mtu 1492\r\n", kStep,
               "batch add ppp 2 pppoe 0 35 \r\n", kStep, kStep,
               "batch add ppp 2 welogin alice s3cret\r\n", kStep,
               "batch add ppp 1 enableprimarydns relay\r\n", "batch add ppp 1 gateway local\r\n",
               "batch add ppp 2 enable\r\n", "batch add ppp 2 llc 0\r\n",
               "batch add ppp 2 echo every 10\r\n", kRelay, kRipAccept, kRipSend, kStep},
     .steps = 6,
     .effects = {true, true}},
    {.name = "PppoePptp",
     .protocol = LineProtocol::kPPPoE,
     .framing = FramingMode::kVcMux,
     .pptp = 1,
     .channel = "1",
     .trace = {kLanDev, kStep, kLanNet, "batch add ppp 1 pppoe 8 35 \r\n", kStep,
               "batch add ppp 1 interface 0 \r\n", kStep, "batch add ppp 1 tunnel 1 \r\n", kStep,
               "batch add ppp 1 enable\r\n", kStep, "batch add pptp bind 127.0.0.1\r\n",
               "batch add pptp 1 create listen \r\n", kRelay, kRipAccept, kRipSend, kStep},
     .steps = 6,
     .effects = {true, true}},
};
INSTANTIATE_TEST_SUITE_P(Ppp, ProtocolScriptTest, testing::ValuesIn(kPppCases), CaseName);

// The LAN address moves onto the bridge; the Multiple PVC flag is left as
// it was.
const Case kTransparentBridgeCases[] = {
    {.name = "Llc",
     .protocol = LineProtocol::kTransparentBridge,
     .framing = FramingMode::kLlc,
     .vpi = "0",
     .vci = "35",
     .trace = {"batch add bridge device add edd\r\n", kStep, kStep,
               "batch add bridge device add //bun/port=atm/rfc1483=1/mode=llcbridged/vpci=0.35\r\n",
               kStep, "batch add ip device add bridge ether //bridge 127.0.0.1\r\n", kStep, kStep,
               "batch add ip subnet add bridge.home . 127.0.0.1 ff:ff:ff:0\r\n", kStep},
     .steps = 6,
     .effects = {true, std::nullopt}},
    {.name = "VcMux",
     .protocol = LineProtocol::kTransparentBridge,
     .framing = FramingMode::kVcMux,
     .trace =
         {"batch add bridge device add edd\r\n", kStep, kStep,
          "batch add bridge device add //bun/port=atm/rfc1483=1/mode=vcmuxbridged/vpci=8.35\r\n",
          kStep, "batch add ip device add bridge ether //bridge 127.0.0.1\r\n", kStep, kStep,
          "batch add ip subnet add bridge.home . 127.0.0.1 ff:ff:ff:0\r\n", kStep},
     .steps = 6,
     .effects = {true, std::nullopt}},
};
INSTANTIATE_TEST_SUITE_P(TransparentBridge, ProtocolScriptTest,
                         testing::ValuesIn(kTransparentBridgeCases), CaseName);

TEST(ProtocolScript, UnknownProtocolSendsNothingAndSetsNothing) {
  LineSettings settings;
  settings.protocol = static_cast<LineProtocol>(kLineProtocolCount);
  LineScriptEffects effects{true, true};
  EXPECT_TRUE(ProtocolScript(settings, LineSessionState{}, effects).steps().empty());
  EXPECT_EQ(effects, LineScriptEffects{});
}

TEST(ApplyLineScriptEffects, ChangesOnlyTheFieldsThatAreSet) {
  LineSessionState state;
  state.dnsDiscoveryActive = true;
  state.multiPvcTransparent = true;
  ApplyLineScriptEffects({false, std::nullopt}, state);
  EXPECT_FALSE(state.dnsDiscoveryActive);
  EXPECT_TRUE(state.multiPvcTransparent);
  ApplyLineScriptEffects({std::nullopt, true}, state);
  EXPECT_FALSE(state.dnsDiscoveryActive);
  EXPECT_FALSE(state.multiPvcTransparent);
}

TEST(ClearLineScript, RemovesTheOldSetUpInOrderWithoutSteps) {
  const Trace expected = {
      "ip ipatm pvc flush\r\n",
      "ip nat delete ppp_device\r\n",
      "ip nat delete pppoe_device\r\n",
      "pptp 1 delete\r\n",
      "pptp bind none\r\n",
      "batch add ip device flush\r\n",
      "batch add ip subnet flush\r\n",
      "ip route delete default\r\n",
      "batch add bridge device flush\r\n",
      "batch add config reset ppp \r\n",
      "ip nat delete wandevice\r\n",
      "ip nat delete wan1\r\n",
      "ip nat delete wan2\r\n",
      "ip nat delete wan3\r\n",
      "ip nat delete wan4\r\n",
      "ip nat delete wan5\r\n",
      "ip nat delete wan6\r\n",
      "ip nat delete wan7\r\n",
      "ip nat delete wan8\r\n",
  };
  EXPECT_EQ(ClearLineScript().Trace(), expected);
}

struct EndCase {
  const char* name;
  bool lanChanged;
  std::string lanIpText;
  Trace trace;
};

std::ostream& operator<<(std::ostream& os, const EndCase& c) {
  return os << c.name;
}

class EndScriptTest : public testing::TestWithParam<EndCase> {};

TEST_P(EndScriptTest, EndsTheBatchAndFinishesTheBar) {
  const EndCase& c = GetParam();
  const Trace trace = EndScript(c.lanChanged, c.lanIpText).Trace();
  EXPECT_EQ(trace, c.trace);
  EXPECT_EQ(StepCount(trace), 3);
}

// With the LAN changed nothing is awaited and there is no login: the
// console cannot reach the router at its new address.
const EndCase kEndCases[] = {
    {"LanUnchanged",
     false,
     "127.0.0.1",
     {"batch add ip ping 127.0.0.1\r\n", "(await batch delay 5\r\n 5000)",
      "(await batch execute\r\n 5000)", "(reconnect 5000)", kStep, "(pause 100)", kStep,
      "(pause 100)", kStep, "(pause 100)"}},
    {"LanChanged",
     true,
     "127.0.0.2",
     {"batch add dhcpserver reset\r\n", "batch add config save\r\n",
      "batch add ip ping 127.0.0.2\r\n", "batch delay 5\r\n", "batch execute\r\n", "(pause 500)",
      "@close\r\n", kStep, "(pause 100)", kStep, "(pause 100)", kStep, "(pause 100)"}},
};
INSTANTIATE_TEST_SUITE_P(Endings, EndScriptTest, testing::ValuesIn(kEndCases),
                         [](const testing::TestParamInfo<EndCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace quorvik
