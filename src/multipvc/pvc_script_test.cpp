// The Multiple PVC Apply script, byte for byte: the clearing lines, the LAN
// lines, each row kind's block with its numbering, the tail, and the checks
// that refuse a table before anything is sent.
#include "multipvc/pvc_script.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quorvik {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

using Lines = std::vector<std::string>;

MultiPvcOpening Fields() {
  MultiPvcOpening f;
  f.lanIp = "127.0.0.1";
  f.lanMask = *Ipv4::FromQuad("255.0.0.0", '.');
  f.pppChannel = "1";
  f.pppUserName = "alice";
  f.pppPassword = "s3cret";
  return f;
}

PvcRow Row(const std::string& protocol, const std::string& pvc, const std::string& nat,
           const std::string& framing, const std::string& ip = "", const std::string& subnet = "",
           const std::string& remote = "") {
  return PvcRowFromCells({protocol, pvc, nat, framing, ip, subnet, remote}).value();
}

TEST(PvcScriptTest, ClearingLinesInTheirOrder) {
  EXPECT_THAT(
      ClearPvcConfiguration().Trace(),
      ElementsAre("ip nat delete wandevice\r\n", "ip ipatm pvc flush\r\n",
                  "ip nat delete ppp_device\r\n", "batch add ip device flush\r\n",
                  "batch add ip subnet flush\r\n", "ip route delete default\r\n",
                  "batch add bridge device flush\r\n", "batch add config reset ppp\r\n",
                  "pptp 1 delete \r\n", "pptp bind none\r\n", "ip nat delete wan1\r\n",
                  "ip nat delete wan2\r\n", "ip nat delete wan3\r\n", "ip nat delete wan4\r\n",
                  "ip nat delete wan5\r\n", "ip nat delete wan6\r\n", "ip nat delete wan7\r\n",
                  "ip nat delete wan8\r\n"));
}

TEST(PvcScriptTest, LanOrBridgeLines) {
  EXPECT_THAT(PvcLanLines(Fields(), 1).Trace(),
              ElementsAre("batch add ip device add lan ether //edd 127.0.0.1\r\n", "(step)",
                          "batch add ip subnet add lan.home . 127.0.0.1 ff:0:0:0\r\n", "(step)"));
  EXPECT_THAT(
      PvcLanLines(Fields(), 0).Trace(),
      ElementsAre("batch add bridge device add edd\r\n",
                  "batch add ip device add bridge ether //bridge 127.0.0.1\r\n", "(step)",
                  "batch add ip subnet add bridge.home . 127.0.0.1 ff:0:0:0\r\n", "(step)"));
}

struct BlockCase {
  const char* name;
  PvcRow row;
  int notTransparent;
  int pptpTunnel;
  int primaryDnsRelay;
  Lines lines;
};

class RowBlockTest : public ::testing::TestWithParam<BlockCase> {};

TEST_P(RowBlockTest, SendsItsLines) {
  const BlockCase& c = GetParam();
  MultiPvcOpening f = Fields();
  f.pptpTunnel = c.pptpTunnel;
  f.primaryDnsRelay = c.primaryDnsRelay;
  EXPECT_THAT(PvcRowBlocks({c.row}, f, c.notTransparent).script.Trace(), ElementsAreArray(c.lines));
}

const BlockCase kBlocks[] = {
    {"BridgedWithAddressAndNat",
     Row("RFC 1483 Bridged", "0/35", "Enable", "LLC SNAP", "10.1.1.2", "255:255:0:0"),
     1,
     0,
     0,
     {"batch add ip device add wandevice bridge //bridge 10.1.1.2\r\n",
      "batch add ip subnet add wandevice.home . 10.1.1.2 ff:ff:0:0\r\n",
      "batch add ip nat add wandevice\r\n",
      "batch add bridge device add //bun/port=atm/rfc1483=1/mode=llcbridged/vpci=0.35\r\n"}},
    {"BridgedOnDhcp",
     Row("RFC 1483 Bridged", "0/36", "Disable", "VC MUX", "dhcp"),
     1,
     0,
     0,
     {"batch add ip device add wandevice bridge //bridge dhcp\r\n",
      "batch add bridge device add //bun/port=atm/rfc1483=1/mode=vcmuxbridged/vpci=0.36\r\n"}},
    {"BridgedWithoutAddress",
     Row("RFC 1483 Bridged", "0/37", "Enable", "LLC SNAP"),
     1,
     0,
     0,
     {"batch add bridge device add //bun/port=atm/rfc1483=1/mode=llcbridged/vpci=0.37\r\n"}},
    {"BridgedInTransparentMode",
     Row("RFC 1483 Bridged", "0/38", "Enable", "VC MUX", "10.1.1.2", "255:255:0:0"),
     0,
     0,
     0,
     {"batch add bridge device add //bun/port=atm/rfc1483=1/mode=vcmuxbridged/vpci=0.38\r\n"}},
    {"TransparentBridgeRow",
     Row("Transparent Bridge", "0/35", "Disable", "LLC SNAP"),
     0,
     0,
     0,
     {"batch add bridge device add //bun/port=atm/rfc1483=1/mode=llcbridged/vpci=0.35\r\n"}},
    {"RoutedWithDottedSubnet",
     Row("RFC 1483 Routed", "8/35", "Disable", "VC MUX", "10.0.0.2", "255.255.255.0"),
     1,
     0,
     0,
     {"batch add ip device add wan1 ptp "
      "//bun/port=atm/rfc1483=1/mode=vcmuxrouted/vpci=8.35 10.0.0.2\r\n",
      "batch add ip subnet add wan1.home . 10.0.0.2 ff:ff:ff:0\r\n"}},
    {"RoutedOnDhcpWithNat",
     Row("RFC 1483 Routed", "0/36", "Enable", "LLC SNAP", "dhcp"),
     1,
     0,
     0,
     {"batch add ip device add wan1 ptp "
      "//bun/port=atm/rfc1483=1/mode=llcrouted/vpci=0.36 dhcp\r\n",
      "batch add ip nat add wan1\r\n"}},
    {"PppoaWithAddress",
     Row("RFC 2364 (PPPoA)", "8/35", "Enable", "LLC SNAP", "10.2.0.2", "255:255:255:255"),
     1,
     0,
     1,
     {"batch add ip device add ppp_device ether //ppp/DEVICE=1 10.2.0.2\r\n",
      "batch add ip subnet add ppp_device.home . 10.2.0.2 ff:ff:ff:ff\r\n",
      "batch add ppp interface 1 localip 10.2.0.2 \r\n", "batch add ppp 1 pvc 8 35 ip\r\n",
      "batch add ppp 1 welogin alice s3cret\r\n", "batch add ppp 1 enableprimarydns relay\r\n",
      "batch add ppp 1 gateway local\r\n", "batch add ppp 1 enable\r\n",
      "batch add ip nat add ppp_device\r\n", "batch add ppp 1 llc 1\r\n",
      "batch add ppp 1 echo every 10\r\n"}},
    {"PppoaOnDhcp",
     Row("RFC 2364 (PPPoA)", "8/36", "Disable", "VC MUX", "dhcp"),
     1,
     0,
     0,
     {"batch add ip device add ppp_device ether //ppp/DEVICE=1\r\n",
      "batch add ppp 1 pvc 8 36 ip\r\n", "batch add ppp 1 welogin alice s3cret\r\n",
      "batch add ppp 1 gateway local\r\n", "batch add ppp 1 enable\r\n",
      "batch add ppp 1 llc 0\r\n", "batch add ppp 1 echo every 10\r\n"}},
    {"PppoaOverPptp",
     Row("RFC 2364 (PPPoA)", "8/35", "Enable", "LLC SNAP", " ", " "),
     1,
     1,
     1,
     {"batch add ppp 1 pvc 8 35 ip\r\n", "batch add ppp 1 interface 0 \r\n",
      "batch add ppp 1 tunnel 1 \r\n", "batch add ppp 1 enable\r\n",
      "batch add pptp bind 127.0.0.1\r\n", "batch add pptp 1 create listen \r\n"}},
    {"Pppoe",
     Row("RFC 2516 (PPPoE)", "0/38", "Enable", "VC MUX", " ", " "),
     1,
     0,
     1,
     {"batch add ip device add ppp_device ether //ppp/DEVICE=1 mtu 1492\r\n",
      "batch add ppp 1 pppoe 0 38 \r\n", "batch add ppp 1 welogin alice s3cret\r\n",
      "batch add ppp 1 enableprimarydns relay\r\n", "batch add ppp 1 gateway local\r\n",
      "batch add ppp 1 enable\r\n", "batch add ip nat add ppp_device\r\n",
      "batch add ppp 1 llc 0\r\n", "batch add ppp 1 echo every 10\r\n"}},
    {"PppoeOverPptp",
     Row("RFC 2516 (PPPoE)", "0/38", "Disable", "VC MUX"),
     1,
     1,
     0,
     {"batch add ppp 1 pppoe 0 38 \r\n", "batch add ppp 1 interface 0 \r\n",
      "batch add ppp 1 tunnel 1 \r\n", "batch add ppp 1 enable\r\n",
      "batch add pptp bind 127.0.0.1\r\n", "batch add pptp 1 create listen \r\n"}},
    {"IpoaWithRemoteAndNat",
     Row("RFC 1577(IPoA)", "0/40", "Enable", "LLC SNAP", "10.0.4.2", "255:255:255:248", "10.0.4.1"),
     1,
     0,
     0,
     {"batch add ip device add wanIPOA1 atm //atm 10.0.4.2\r\n",
      "batch add ip subnet add wanIPOA1.home . 10.0.4.2 ff:ff:ff:f8\r\n",
      "batch add ip ipatm pvc add wanIPOA1 atm 0/40 remoteip 10.0.4.1\r\n",
      "batch add ip nat add wanIPOA1\r\n"}},
    {"IpoaWithoutRemote",
     Row("RFC 1577(IPoA)", "0/41", "Disable", "LLC SNAP", "10.0.5.2", "255.255.255.0"),
     1,
     0,
     0,
     {"batch add ip device add wanIPOA1 atm //atm 10.0.5.2\r\n",
      "batch add ip subnet add wanIPOA1.home . 10.0.5.2 ff:ff:ff:0\r\n",
      "batch add ip ipatm pvc add wanIPOA1 atm 0/41\r\n"}},
};

INSTANTIATE_TEST_SUITE_P(Kinds, RowBlockTest, ::testing::ValuesIn(kBlocks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PvcScriptTest, DevicesAreNumberedByPositionAndOneBridgedRowGetsWandevice) {
  const std::vector<PvcRow> rows = {
      Row("RFC 1483 Routed", "0/32", "Disable", "LLC SNAP", "10.0.1.2", "255:255:255:0"),
      Row("RFC 1483 Bridged", "0/33", "Disable", "LLC SNAP"),
      Row("RFC 1577(IPoA)", "0/34", "Disable", "LLC SNAP", "10.0.3.2", "255:255:255:0"),
      Row("RFC 1483 Bridged", "0/35", "Enable", "VC MUX", "dhcp"),
      Row("RFC 1483 Routed", "0/36", "Enable", "VC MUX", "dhcp"),
      Row("RFC 1483 Bridged", "0/37", "Enable", "LLC SNAP", "10.1.1.2", "255:255:0:0"),
      Row("RFC 1577(IPoA)", "0/38", "Disable", "LLC SNAP", "10.0.6.2", "255:255:255:0"),
  };
  EXPECT_THAT(
      PvcRowBlocks(rows, Fields(), 1).script.Lines(),
      ElementsAre(
          "batch add ip device add wan1 ptp "
          "//bun/port=atm/rfc1483=1/mode=llcrouted/vpci=0.32 10.0.1.2\r\n",
          "batch add ip subnet add wan1.home . 10.0.1.2 ff:ff:ff:0\r\n",
          "batch add bridge device add //bun/port=atm/rfc1483=1/mode=llcbridged/vpci=0.33\r\n",
          "batch add ip device add wanIPOA1 atm //atm 10.0.3.2\r\n",
          "batch add ip subnet add wanIPOA1.home . 10.0.3.2 ff:ff:ff:0\r\n",
          "batch add ip ipatm pvc add wanIPOA1 atm 0/34\r\n",
          "batch add ip device add wandevice bridge //bridge dhcp\r\n",
          "batch add ip nat add wandevice\r\n",
          "batch add bridge device add //bun/port=atm/rfc1483=1/mode=vcmuxbridged/vpci=0.35\r\n",
          "batch add ip device add wan2 ptp "
          "//bun/port=atm/rfc1483=1/mode=vcmuxrouted/vpci=0.36 dhcp\r\n",
          "batch add ip nat add wan2\r\n",
          "batch add bridge device add //bun/port=atm/rfc1483=1/mode=llcbridged/vpci=0.37\r\n",
          "batch add ip device add wanIPOA2 atm //atm 10.0.6.2\r\n",
          "batch add ip subnet add wanIPOA2.home . 10.0.6.2 ff:ff:ff:0\r\n",
          "batch add ip ipatm pvc add wanIPOA2 atm 0/38\r\n"));
}

TEST(PvcScriptTest, EmptyTableStillClearsSetsTheLanAndRunsTheBatch) {
  const MultiPvcScript built = BuildMultiPvcScript({}, Fields(), 1);
  EXPECT_THAT(
      built.script.Trace(),
      ElementsAre("(reconnect 0)", "(step)", "ip nat delete wandevice\r\n",
                  "ip ipatm pvc flush\r\n", "ip nat delete ppp_device\r\n",
                  "batch add ip device flush\r\n", "batch add ip subnet flush\r\n",
                  "ip route delete default\r\n", "batch add bridge device flush\r\n",
                  "batch add config reset ppp\r\n", "pptp 1 delete \r\n", "pptp bind none\r\n",
                  "ip nat delete wan1\r\n", "ip nat delete wan2\r\n", "ip nat delete wan3\r\n",
                  "ip nat delete wan4\r\n", "ip nat delete wan5\r\n", "ip nat delete wan6\r\n",
                  "ip nat delete wan7\r\n", "ip nat delete wan8\r\n",
                  "batch add ip device add lan ether //edd 127.0.0.1\r\n", "(step)",
                  "batch add ip subnet add lan.home . 127.0.0.1 ff:0:0:0\r\n", "(step)", "(step)",
                  "(step)", "batch add ip relay all\r\n", "batch add ip ping 127.0.0.1\r\n",
                  "(await batch delay 5\r\n 5000)", "(await batch execute\r\n 5000)",
                  "(reconnect 5000)", "(step)", "(pause 200)", "(step)", "(pause 200)", "(step)",
                  "(pause 200)", "(step)", "(pause 200)", "(step)", "(pause 200)"));
  EXPECT_FALSE(built.dnsDiscoveryActive);
  // No save: the configuration is saved when the console closes.
  for (const std::string& line : built.script.Lines()) EXPECT_THAT(line, Not(HasSubstr("save")));
}

TEST(PvcScriptTest, TailRoutesTheDefaultGatewayAndFillsTheBarInTenSteps) {
  MultiPvcOpening f = Fields();
  f.defaultGateway = "10.0.0.1";
  const Lines tail = PvcTail(f).Lines();
  EXPECT_THAT(tail, ElementsAre("batch add ip route add default 0.0.0.0 10.0.0.1 0:0:0:0\r\n",
                                "batch add ip relay all\r\n", "batch add ip ping 127.0.0.1\r\n",
                                "batch delay 5\r\n", "batch execute\r\n"));
  const std::vector<PvcRow> rows = {Row("RFC 1483 Routed", "0/32", "Disable", "LLC SNAP", "dhcp")};
  int steps = 0;
  const MultiPvcScript built = BuildMultiPvcScript(rows, f, 0);
  for (const ScriptStep& s : built.script.steps()) {
    if (s.kind == ScriptStep::Kind::kStep) ++steps;
  }
  EXPECT_EQ(steps, 10);
}

TEST(PvcScriptTest, DnsDiscoveryFollowsTheLastPppRow) {
  MultiPvcOpening f = Fields();
  const PvcRow pppoa = Row("RFC 2364 (PPPoA)", "8/35", "Disable", "LLC SNAP", "dhcp");
  const PvcRow pppoe = Row("RFC 2516 (PPPoE)", "0/38", "Disable", "LLC SNAP");
  f.primaryDnsRelay = 0;
  EXPECT_EQ(PvcRowBlocks({pppoa}, f, 1).dnsDiscoveryActive, 0);
  f.primaryDnsRelay = 1;
  EXPECT_EQ(PvcRowBlocks({pppoe}, f, 1).dnsDiscoveryActive, 1);
  // Over PPTP: PPPoE turns it on, PPPoA leaves it as it was.
  f.pptpTunnel = 1;
  f.primaryDnsRelay = 0;
  EXPECT_EQ(PvcRowBlocks({pppoe}, f, 1).dnsDiscoveryActive, 1);
  EXPECT_FALSE(PvcRowBlocks({pppoa}, f, 1).dnsDiscoveryActive);
  EXPECT_FALSE(PvcRowBlocks({Row("RFC 1483 Bridged", "0/35", "Disable", "LLC SNAP")}, f, 1)
                   .dnsDiscoveryActive);
}

TEST(PvcCellTest, PvcCellReadsBackAndOnlyVpiSlashVciIsWellFormed) {
  const struct {
    const char* cell;
    const char* vpi;
    std::optional<std::string> vci;
    bool wellFormed;
  } cases[] = {
      {"0/35", "0", "35", true},
      {"00/35", "00", "35", true},
      {"0//35", "0", "/35", false},
      {"0/35/7", "0", "35/7", false},
      {"/35", "", "35", false},
      {"0/", "0", "", false},
      {"35", "35", std::nullopt, false},
      {"", "", std::nullopt, false},
      {"/", "", "", false},
      {"8/65535", "8", "65535", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cell);
    const PvcRow row = Row("RFC 1483 Bridged", c.cell, "Disable", "LLC SNAP");
    EXPECT_EQ(row.vpi, c.vpi);
    EXPECT_EQ(row.vci, c.vci);
    EXPECT_EQ(PvcCellOf(row), c.cell);
    EXPECT_EQ(IsWellFormedPvcCell(PvcCellOf(row)), c.wellFormed);
  }
}

TEST(PvcCellTest, TheSubnetCellLeavesInColonHex) {
  const struct {
    const char* subnet;
    const char* sent;
  } cases[] = {
      {"255:255:255:0", "ff:ff:ff:0"},
      {"255.255.255.0", "ff:ff:ff:0"},
      {"0:0:0:0", "0:0:0:0"},
      // A text that is no mask is sent as it stands, its dots as colons.
      {"", ""},
      {" ", " "},
      {"255.255.256.0", "255:255:256:0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.subnet);
    const PvcRow row = Row("RFC 1483 Bridged", "0/35", "Disable", "LLC SNAP", "10.1.1.2", c.subnet);
    EXPECT_THAT(PvcRowBlocks({row}, Fields(), 1).script.Lines(),
                Contains("batch add ip subnet add wandevice.home . 10.1.1.2 " +
                         std::string(c.sent) + "\r\n"));
  }
}

TEST(PvcTableCheckTest, RefusesWhatTheRouterMustNotReceive) {
  const PvcRow routed = Row("RFC 1483 Routed", "0/32", "Disable", "LLC SNAP", "dhcp");
  const PvcRow pppoa = Row("RFC 2364 (PPPoA)", "8/35", "Disable", "LLC SNAP", "dhcp");
  const PvcRow pppoe = Row("RFC 2516 (PPPoE)", "0/38", "Disable", "LLC SNAP");
  const std::string nothing = "Nothing was sent to the router.";
  const std::string badPvc = " has no PVC of the form VPI/VCI";
  const std::string noAddress = " has no WAN IP address the router can take";
  const std::string badLogin =
      " holds a space, a \">\", a control character or a character that is not printable";
  // The base case: a well-formed PPP login, no PPTP tunnel, no problem;
  // each row gives what differs.
  struct Case {
    const char* name;
    std::vector<PvcRow> rows;
    std::string userName = "alice";
    std::string password = "s3cret";
    int pptpTunnel = 0;
    std::string problem = {};  // the start of the message; empty: no problem
  };
  const Case cases[] = {
      {.name = "WellFormed", .rows = {routed, pppoa, pppoe}},
      {.name = "EmptyTable", .rows = {}, .userName = "", .password = ""},
      {.name = "EmptyPvc",
       .rows = {routed, Row("RFC 1577(IPoA)", "", "Disable", "LLC SNAP", "10.0.0.2")},
       .problem = "Row 2 of the table (RFC 1577(IPoA), PVC \"\")" + badPvc},
      {.name = "TwoSlashes",
       .rows = {Row("RFC 1577(IPoA)", "0/40/7", "Disable", "LLC SNAP", "10.0.0.2")},
       .problem = "Row 1 of the table (RFC 1577(IPoA), PVC \"0/40/7\")" + badPvc},
      {.name = "ControlCharacterInACell",
       .rows = {routed, Row("RFC 1483 Routed", "0/33", "Disable", "LLC SNAP", "10.0.0.\x1b")},
       .problem = "Row 2 of the table (RFC 1483 Routed, PVC \"0/33\") holds a control character"},
      {.name = "RoutedWithoutAddress",
       .rows = {Row("RFC 1483 Routed", "0/33", "Disable", "LLC SNAP", "", "255.255.255.0")},
       .problem = "Row 1 of the table (RFC 1483 Routed, PVC \"0/33\")" + noAddress},
      {.name = "RoutedWithAnOddAddress",
       .rows = {routed,
                Row("RFC 1483 Routed", "0/33", "Disable", "LLC SNAP", "10.0.0.1;x", "255:255:0:0")},
       .problem = "Row 2 of the table (RFC 1483 Routed, PVC \"0/33\")" + noAddress},
      {.name = "IpoaWithoutMask",
       .rows = {Row("RFC 1577(IPoA)", "0/40", "Disable", "LLC SNAP", "10.0.0.2", "")},
       .problem = "Row 1 of the table (RFC 1577(IPoA), PVC \"0/40\") has no subnet mask the router "
                  "can take"},
      {.name = "IpoaWithAnOddRemote",
       .rows = {Row("RFC 1577(IPoA)", "0/40", "Disable", "LLC SNAP", "10.0.0.2", "255:255:255:0",
                    "10.0.0")},
       .problem =
           "Row 1 of the table (RFC 1577(IPoA), PVC \"0/40\") has a remote IP address the router "
           "cannot take"},
      {.name = "IpoaWellFormed",
       .rows = {Row("RFC 1577(IPoA)", "0/40", "Disable", "LLC SNAP", "10.0.0.2", "255.255.255.0",
                    "10.0.0.1")}},
      {.name = "UserNameWithSpace",
       .rows = {pppoa},
       .userName = "al ice",
       .problem = "The PPP user name" + badLogin},
      {.name = "PasswordWithControl",
       .rows = {pppoe},
       .password = "s3\tcret",
       .problem = "The PPP password" + badLogin},
      {.name = "PasswordNotAscii",
       .rows = {pppoe},
       .password = "pässword",
       .problem = "The PPP password" + badLogin},
      {.name = "PasswordWithDelete",
       .rows = {pppoa},
       .password = "pw\x7f",
       .problem = "The PPP password" + badLogin},
      {.name = "UserNameWithThePrompt",
       .rows = {pppoa},
       .userName = "al>ice",
       .problem = "The PPP user name" + badLogin},
      {.name = "UserNameOf63", .rows = {pppoa}, .userName = std::string(63, 'a')},
      {.name = "UserNameOf64",
       .rows = {pppoa},
       .userName = std::string(64, 'a'),
       .problem = "The PPP user name has more than 63 characters, which the router cannot take."},
      {.name = "PasswordOf100000",
       .rows = {pppoe},
       .password = std::string(100000, 'p'),
       .problem = "The PPP password has more than 63 characters, which the router cannot take."},
      // The login is not sent over PPTP, nor without a PPP row.
      {.name = "LoginOverPptp",
       .rows = {pppoa, pppoe},
       .userName = "al ice",
       .password = "",
       .pptpTunnel = 1},
      {.name = "LoginWithoutPppRow", .rows = {routed}, .userName = "al ice", .password = "s 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MultiPvcOpening f = Fields();
    f.pppUserName = c.userName;
    f.pppPassword = c.password;
    f.pptpTunnel = c.pptpTunnel;
    const std::string problem = CheckPvcTable(c.rows, f);
    if (c.problem.empty()) {
      EXPECT_EQ(problem, "");
    } else {
      EXPECT_EQ(problem.substr(0, c.problem.size()), c.problem);
      EXPECT_THAT(problem, HasSubstr(nothing));
      // The password itself is never shown.
      EXPECT_THAT(problem, Not(HasSubstr(c.password)));
    }
  }
}

TEST(PvcTableCheckTest, RefusesControlCharactersInTheDialogsFields) {
  MultiPvcOpening f = Fields();
  f.defaultGateway = "10.0.0.1\r\nrestart";
  EXPECT_THAT(CheckPvcTable({}, f), HasSubstr("The default gateway holds a control character"));
  f = Fields();
  f.pppChannel = "1\n";
  EXPECT_THAT(CheckPvcTable({}, f), HasSubstr("The PPP channel holds a control character"));
}

}  // namespace
}  // namespace quorvik
