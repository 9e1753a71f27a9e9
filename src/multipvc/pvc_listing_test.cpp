// ReadRouterPvcs over the fixture listings: rows, their order, the skip
// rule, and which listings are asked for.
#include "multipvc/pvc_listing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/testing/listing_file.h"

namespace quorvik {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// A fixture listing between its echo and its prompt: lines ended by "\r\n".
std::string Fixture(const std::string& command, const std::string& name) {
  return testing::ListingBody(command, name);
}

// The router's side: each command answered with its echo, the listing and
// the prompt, as a collected reply reads; an unknown command with the echo
// and the prompt alone.
struct Router {
  std::map<std::string, std::string> listings;
  std::set<std::string> silent;  // lines that get no answer
  std::vector<std::string> asked;

  PvcQuery Query() {
    return [this](const std::string& line) -> std::optional<std::string> {
      asked.push_back(line);
      if (silent.count(line) != 0) return std::nullopt;
      auto it = listings.find(line);
      return line + (it == listings.end() ? std::string() : it->second + "\r\n") + "> ";
    };
  }
  void Set(const std::string& line, const std::string& command, const std::string& name) {
    listings[line] = Fixture(command, name);
  }
};

Router MixedRouter() {
  Router r;
  r.Set("ip route\r\n", "ip_route", "mpvc_default");
  r.Set("bridge device\r\n", "bridge_device", "mpvc_rfc");
  r.Set("ip device\r\n", "ip_device", "mpvc_mixed");
  r.Set("ip subnet\r\n", "ip_subnet", "mpvc_mixed");
  r.Set("pptp list\r\n", "pptp_list", "mpvc_none");
  r.Set("ppp config\r\n", "ppp_config", "mpvc_none");
  r.Set("ip nat\r\n", "ip_nat", "mpvc_mixed");
  r.Set("ip ipatm pvc\r\n", "ip_ipatm_pvc", "mpvc_mixed");
  return r;
}

Router PppRouter(const std::string& device, const std::string& ppp) {
  Router r;
  r.Set("bridge device\r\n", "bridge_device", "mpvc_none");
  r.Set("ip device\r\n", "ip_device", device);
  r.Set("ip subnet\r\n", "ip_subnet", "mpvc_pppoa");
  r.Set("pptp list\r\n", "pptp_list", "mpvc_none");
  r.Set("ppp config\r\n", "ppp_config", ppp);
  r.Set("ip nat\r\n", "ip_nat", "mpvc_pppoa");
  return r;
}

// A reading with its rows as the list shows them.
struct CellReading : PvcReading {
  std::vector<PvcCells> rows;
};

CellReading ReadCells(MultiPvcOpening& fields, LineSessionState& session, const PvcQuery& query) {
  PvcReading typed = ReadRouterPvcs(fields, session, query);
  CellReading reading;
  for (const PvcRow& row : typed.rows) reading.rows.push_back(PvcRowCells(row));
  static_cast<PvcReading&>(reading) = std::move(typed);
  return reading;
}

const PvcCells kBridgedPort1 = {"RFC 1483 Bridged", "0/35",        "Enable", "LLC SNAP",
                                "10.1.1.2",         "255:255:0:0", ""};
const PvcCells kBridgedPort2 = {"RFC 1483 Bridged", "0/38", "Disable", "VC MUX", "", "", ""};
const PvcCells kWan1 = {"RFC 1483 Routed", "8/35", "Enable", "LLC SNAP", "10.0.0.2",
                        "255:255:255:252", ""};
const PvcCells kWan2 = {"RFC 1483 Routed", "0/0",           "Disable", "VC MUX",
                        "10.0.2.2",        "255:255:255:0", ""};
const PvcCells kIpoa1 = {"RFC 1577(IPoA)",  "0/40",    "Enable", "LLC SNAP", "10.0.4.2",
                         "255:255:255:248", "10.0.4.1"};
const PvcCells kIpoa2 = {"RFC 1577(IPoA)", "0/41",          "Disable", "LLC SNAP",
                         "10.0.5.2",       "255:255:255:0", ""};

class PvcListingTest : public ::testing::Test {
 protected:
  CellReading Read(Router& router) { return ReadCells(fields, session, router.Query()); }

  MultiPvcOpening fields;
  LineSessionState session;
};

TEST(PvcRowTest, CellsFollowTheCodes) {
  EXPECT_EQ(PvcRowCells(MakePvcRow(LineProtocol::kIPoA, "0/35", 1, 0, "10.0.0.2", "255:255:255:0",
                                   "10.0.0.1")),
            (PvcCells{"RFC 1577(IPoA)", "0/35", "Enable", "LLC SNAP", "10.0.0.2", "255:255:255:0",
                      "10.0.0.1"}));
  // Any framing code but 0 is VC MUX, any NAT flag but 0 is Enable.
  EXPECT_EQ(PvcRowCells(MakePvcRow(LineProtocol::kPPPoE, "8/35", 0, -1, "", "", "")),
            (PvcCells{"RFC 2516 (PPPoE)", "8/35", "Disable", "VC MUX", "", "", ""}));
  EXPECT_EQ(
      PvcRowCells(MakePvcRow(LineProtocol::kPPPoA, "1/2", 7, 1, " ", " ", ""))[kPvcColProtocol],
      "RFC 2364 (PPPoA)");
  EXPECT_EQ(PvcRowCells(MakePvcRow(LineProtocol::kTransparentBridge, "0/1", 0, 0, "", "", ""))[0],
            "Transparent Bridge");
  EXPECT_THAT(kPvcColumnHeaders,
              ElementsAre("Protocol", "PVC", "NAT", "Framing Mode", "IP", "Subnet", "RemoteIp"));
}

// Cells given from outside read back into the row that shows them; texts
// the list never shows are refused.
TEST(PvcRowTest, CellsFromOutsideReadBack) {
  for (const PvcCells& cells :
       {PvcCells{"RFC 1577(IPoA)", "0/40", "Enable", "LLC SNAP", "10.0.4.2", "255:255:255:248",
                 "10.0.4.1"},
        PvcCells{"RFC 1483 Routed", "8/35", "Disable", "VC MUX", "dhcp", "", ""},
        PvcCells{"RFC 1483 Bridged", "0/36", "Disable", "VC MUX", "10.1.1.2", "255.255.0.0", ""},
        PvcCells{"RFC 2516 (PPPoE)", "0/38", "Disable", "VC MUX", " ", " ", ""},
        PvcCells{"Transparent Bridge", "0/40/7", "Disable", "LLC SNAP", "1.2.3. 4", "...", ""}}) {
    const std::optional<PvcRow> row = PvcRowFromCells(cells);
    ASSERT_TRUE(row) << cells[0];
    EXPECT_EQ(PvcRowCells(*row), cells);
  }
  const std::optional<PvcRow> routed = PvcRowFromCells(
      {"RFC 1483 Routed", "8/35", "Enable", "LLC SNAP", "10.0.0.2", "255.255.255.0", ""});
  ASSERT_TRUE(routed);
  EXPECT_EQ(routed->protocol, LineProtocol::kRouted);
  EXPECT_EQ(routed->vci, "35");
  EXPECT_TRUE(routed->nat);
  EXPECT_EQ(routed->mask.value->ColonHex(), "ff:ff:ff:0");
  const PvcCells good = {"RFC 1483 Bridged", "0/35", "Disable", "LLC SNAP", "", "", ""};
  for (const auto& [column, text] :
       {std::pair{kPvcColProtocol, "RFC 1483"}, {kPvcColNat, "enable"}, {kPvcColFraming, "LLC"}}) {
    PvcCells bad = good;
    bad[column] = text;
    EXPECT_FALSE(PvcRowFromCells(bad)) << text;
  }
  EXPECT_FALSE(PvcRowFromCells(PvcCells(good.begin(), good.end() - 1)));
}

TEST_F(PvcListingTest, MixedRouterGivesEveryKindInReadingOrder) {
  Router router = MixedRouter();
  const CellReading reading = Read(router);
  EXPECT_THAT(reading.rows,
              ElementsAre(kBridgedPort1, kBridgedPort2, kWan1, kWan2, kIpoa1, kIpoa2));
  EXPECT_THAT(
      router.asked,
      ElementsAre("ip route\r\n", "bridge device\r\n", "ip device\r\n", "ip subnet\r\n",
                  "pptp list\r\n", "ppp config\r\n", "ip nat\r\n", "ip nat\r\n", "ip nat\r\n",
                  "ip ipatm pvc\r\n", "ip nat\r\n", "ip ipatm pvc\r\n", "ip nat\r\n"));
  EXPECT_EQ(fields.defaultGateway, "10.0.0.1");
  // The bridged PVC with the bridge's address takes it: the next Add has
  // no WAN address of its own unless its protocol asks for one.
  EXPECT_EQ(reading.wanIpEntryEnabled, 0);
  EXPECT_EQ(reading.obtainWanAuto, 0);
}

// An address the router lists that is not four octets is shown empty in
// its row (Apply then refuses the row), and a gateway like it is not used.
TEST_F(PvcListingTest, AnAddressThatIsNotFourOctetsIsShownEmpty) {
  Router router = MixedRouter();
  const auto spoil = [&](const std::string& line, const std::string& from, const std::string& to) {
    std::string& listing = router.listings[line];
    const std::size_t at = listing.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    listing.replace(at, from.size(), to);
  };
  spoil("ip device\r\n", "10.0.0.2", "10.0.0.2;x");
  spoil("ip ipatm pvc\r\n", "10.0.4.1", "10.0.4.\x1b");
  spoil("ip route\r\n", "10.0.0.1", "10.0.0");
  const CellReading reading = Read(router);
  ASSERT_EQ(reading.rows.size(), 6u);
  PvcCells wan1 = kWan1, ipoa1 = kIpoa1;
  wan1[kPvcColIp].clear();
  ipoa1[kPvcColRemoteIp].clear();
  EXPECT_EQ(reading.rows[2], wan1);
  EXPECT_EQ(reading.rows[4], ipoa1);
  EXPECT_EQ(fields.defaultGateway, "");
}

TEST_F(PvcListingTest, GatewayHandedInSuppressesTheRouteQuery) {
  Router router = MixedRouter();
  fields.defaultGateway = "10.9.9.9";
  Read(router);
  EXPECT_EQ(router.asked.front(), "bridge device\r\n");
  EXPECT_EQ(fields.defaultGateway, "10.9.9.9");

  // A routing table without "route add" leaves the gateway empty.
  Router other = MixedRouter();
  other.listings["ip route\r\n"] = "default 0.0.0.0 10.0.0.1";
  fields.defaultGateway.clear();
  ReadRouterPvcs(fields, session, other.Query());
  EXPECT_EQ(other.asked.front(), "ip route\r\n");
  EXPECT_EQ(fields.defaultGateway, "");
}

TEST_F(PvcListingTest, PendingRowComesFirstAndTheRoutersSamePvcIsSkipped) {
  Router router = MixedRouter();
  session.linePvcPending = 1;
  quorvik::HeldLine held;
  held.vpi = "8";
  held.vci = "35";
  session.RememberRead(held);
  fields.protocol = LineProtocol::kRouted;
  fields.vpi = "8";
  fields.vci = "35";
  fields.nat = 0;
  fields.framing = FramingMode::kVcMux;
  fields.wanIp = "10.7.0.2";
  fields.wanMask = "255:255:255:0";
  const CellReading reading = Read(router);
  const PvcCells pending = {"RFC 1483 Routed", "8/35",          "Disable", "VC MUX",
                            "10.7.0.2",        "255:255:255:0", ""};
  EXPECT_THAT(reading.rows,
              ElementsAre(pending, kBridgedPort1, kBridgedPort2, kWan2, kIpoa1, kIpoa2));
  EXPECT_EQ(reading.wanIpEntryEnabled, 0);

  // The IPoA loop compares the PVC text as read.
  Router again = MixedRouter();
  held = {};
  held.vpi = "0";
  held.vci = "40";
  session.RememberRead(held);
  fields = {};
  const CellReading second = ReadCells(fields, session, again.Query());
  ASSERT_EQ(second.rows.size(), 6u);
  EXPECT_EQ(second.rows[0][kPvcColPvc], "/");
  EXPECT_EQ(second.rows.back(), kIpoa2);
}

TEST_F(PvcListingTest, EmptyRouterGivesOnlyThePendingRow) {
  Router router;  // every listing empty
  EXPECT_THAT(Read(router).rows, IsEmpty());
  EXPECT_EQ(router.asked.size(), 6u);

  session.linePvcPending = 1;
  fields.protocol = LineProtocol::kPPPoE;
  fields.vpi = "0";
  fields.vci = "38";
  fields.wanIp = " ";
  fields.wanMask = " ";
  fields.framing = FramingMode::kVcMux;
  Router empty;
  EXPECT_THAT(Read(empty).rows,
              ElementsAre(PvcCells{"RFC 2516 (PPPoE)", "0/38", "Disable", "VC MUX", " ", " ", ""}));
}

TEST_F(PvcListingTest, TransparentBridgePortsStartAfterTheLanPort) {
  Router router;
  router.Set("bridge device\r\n", "bridge_device", "mpvc_transparent");
  router.Set("ip device\r\n", "ip_device", "mpvc_transparent");
  router.Set("ip nat\r\n", "ip_nat", "mpvc_mixed");
  session.multiPvcTransparent = true;
  fields.defaultGateway = "10.0.0.1";
  const CellReading reading = Read(router);
  EXPECT_THAT(reading.rows,
              ElementsAre(PvcCells{"Transparent Bridge", "0/35", "Disable", "LLC SNAP", "", "", ""},
                          PvcCells{"RFC 1483 Bridged", "0/36", "Disable", "VC MUX", "", "", ""}));
  // Only the five listings: no NAT, PPP, routed or IPoA reading.
  EXPECT_THAT(router.asked, ElementsAre("bridge device\r\n", "ip device\r\n", "ip subnet\r\n",
                                        "pptp list\r\n", "ppp config\r\n"));

  // With the Line page's PVC pending, the first port is a bridged PVC.
  Router seeded = router;
  session.linePvcPending = 1;
  quorvik::HeldLine held;
  held.vpi = "9";
  held.vci = "99";
  session.RememberRead(held);
  fields = {};
  fields.vpi = "9";
  fields.vci = "99";
  fields.protocol = LineProtocol::kTransparentBridge;
  const CellReading second = ReadCells(fields, session, seeded.Query());
  ASSERT_EQ(second.rows.size(), 3u);
  EXPECT_EQ(second.rows[0][kPvcColProtocol], "Transparent Bridge");
  EXPECT_EQ(second.rows[1][kPvcColProtocol], "RFC 1483 Bridged");
  EXPECT_EQ(second.rows[1][kPvcColPvc], "0/35");
}

TEST_F(PvcListingTest, TransparentListingWithoutLanPortIsReadWhole) {
  Router router;
  router.listings["bridge device\r\n"] =
      "Port 1: //bun/port=atm/rfc1483=1/mode=llcbridged/vpci=0.35\r\n"
      "Port 2: //bun/port=atm/rfc1483=1/mode=llcbridged/vpci=0.36";
  session.multiPvcTransparent = true;
  fields.defaultGateway = "10.0.0.1";
  // Nothing is cut, and the keys start at Port 2 all the same.
  const CellReading reading = Read(router);
  ASSERT_EQ(reading.rows.size(), 1u);
  EXPECT_EQ(reading.rows[0][kPvcColPvc], "0/36");
}

TEST_F(PvcListingTest, DiscardedTransparentSetUpReadsNoPorts) {
  Router router = MixedRouter();
  session.transparentBridgeDiscarded = 1;
  EXPECT_THAT(Read(router).rows, ElementsAre(kWan1, kWan2, kIpoa1, kIpoa2));
}

TEST_F(PvcListingTest, RoutedDeviceOnDhcpTicksObtain) {
  Router router;
  router.Set("ip device\r\n", "ip_device", "mpvc_routed_dhcp");
  router.Set("ip subnet\r\n", "ip_subnet", "mpvc_lan_only");
  fields.defaultGateway = "10.0.0.1";
  const CellReading reading = Read(router);
  EXPECT_THAT(reading.rows, ElementsAre(PvcCells{"RFC 1483 Routed", "0/36", "Disable", "VC MUX",
                                                 "dhcp", "", ""}));
  EXPECT_EQ(reading.obtainWanAuto, 1);
  EXPECT_EQ(reading.wanIpEntryEnabled, 0);  // the opener's protocol was Bridged
}

TEST_F(PvcListingTest, PppoaReadsTheLoginAndTheDnsRelay) {
  Router router = PppRouter("mpvc_pppoa", "mpvc_pppoa");
  fields.defaultGateway = "10.0.0.1";
  fields.pppChannel = "7";
  const CellReading reading = Read(router);
  EXPECT_THAT(reading.rows, ElementsAre(PvcCells{"RFC 2364 (PPPoA)", "8/35", "Enable", "LLC SNAP",
                                                 "10.2.0.2", "255:255:255:255", ""}));
  EXPECT_EQ(fields.pppChannel, "1");
  EXPECT_EQ(fields.pppUserName, "alice");
  EXPECT_EQ(fields.pppPassword, "s3cret");
  EXPECT_EQ(fields.pptpTunnel, 0);
  EXPECT_EQ(fields.primaryDnsRelay, 1);
  EXPECT_TRUE(session.dnsDiscoveryActive);
  // "ppp config" is read again for the PPPoA PVC.
  EXPECT_THAT(router.asked,
              ElementsAre("bridge device\r\n", "ip device\r\n", "ip subnet\r\n", "pptp list\r\n",
                          "ppp config\r\n", "ppp config\r\n", "ip nat\r\n"));
}

TEST_F(PvcListingTest, PppoaWithoutLocalAddressOrLlcLine) {
  Router router = PppRouter("mpvc_pppoa", "mpvc_pppoa_dhcp");
  fields.defaultGateway = "10.0.0.1";
  session.dnsDiscoveryActive = true;
  EXPECT_THAT(Read(router).rows, ElementsAre(PvcCells{"RFC 2364 (PPPoA)", "8/36", "Enable",
                                                      "VC MUX", "dhcp", "", ""}));
  EXPECT_FALSE(session.dnsDiscoveryActive);
  EXPECT_EQ(fields.primaryDnsRelay, 0);
}

TEST_F(PvcListingTest, PppoeKeepsTheFramingOnAnLlcLineWithoutOne) {
  Router router = PppRouter("mpvc_pppoe", "mpvc_pppoe");
  fields.defaultGateway = "10.0.0.1";
  fields.framing = FramingMode::kLlc;
  session.dnsDiscoveryActive = true;
  const CellReading reading = Read(router);
  EXPECT_THAT(reading.rows,
              ElementsAre(PvcCells{"RFC 2516 (PPPoE)", "0/38", "Enable", "LLC SNAP", "", "", ""}));
  EXPECT_EQ(fields.pppChannel, "1");
  EXPECT_EQ(fields.pppUserName, "bob");
  EXPECT_EQ(fields.pppPassword, "pw0rd");
  EXPECT_FALSE(session.dnsDiscoveryActive);
  // PPPoE reads "ppp config" once.
  EXPECT_EQ(std::count(router.asked.begin(), router.asked.end(), "ppp config\r\n"), 1);
}

TEST_F(PvcListingTest, PptpTunnelLeavesNoLogin) {
  for (const char* ppp : {"mpvc_pppoa", "mpvc_pppoe"}) {
    SCOPED_TRACE(ppp);
    Router router = PppRouter("mpvc_lan_only", ppp);
    router.Set("pptp list\r\n", "pptp_list", "mpvc_tunnel");
    router.Set("ip nat\r\n", "ip_nat", "mpvc_none");
    fields = {};
    fields.pppPassword = "old";
    fields.pppUserName = "old";
    fields.defaultGateway = "10.0.0.1";
    const CellReading reading = Read(router);
    ASSERT_EQ(reading.rows.size(), 1u);
    EXPECT_EQ(reading.rows[0][kPvcColIp], "");
    EXPECT_EQ(fields.pptpTunnel, 1);
    EXPECT_EQ(fields.pppUserName, "");
    EXPECT_EQ(fields.pppPassword, "");
    EXPECT_EQ(reading.rows[0][kPvcColNat], "Disable");
  }
}

TEST_F(PvcListingTest, PendingPppSeedSkipsTheRoutersPppPvc) {
  Router router = PppRouter("mpvc_pppoa", "mpvc_pppoa");
  fields.defaultGateway = "10.0.0.1";
  fields.pendingPppPvc = 1;
  fields.pppUserName = "carol";
  EXPECT_THAT(Read(router).rows, IsEmpty());
  EXPECT_EQ(fields.pppUserName, "carol");
}

TEST_F(PvcListingTest, UnusualIpoaPvcCellsAreKeptAsRead) {
  Router router = MixedRouter();
  router.Set("ip ipatm pvc\r\n", "ip_ipatm_pvc", "mpvc_unusual");
  const CellReading reading = Read(router);
  ASSERT_EQ(reading.rows.size(), 6u);
  // Two "/" as the router printed them; no line at all gives an empty cell,
  // not the row before's PVC.
  EXPECT_EQ(reading.rows[4][kPvcColPvc], "0/40/7");
  EXPECT_EQ(reading.rows[5][kPvcColPvc], "");
  EXPECT_EQ(reading.rows[5][kPvcColRemoteIp], "");
}

// The first listing without an answer ends the reading: nothing more is
// asked, and no row is made of what was read before it (an unanswered
// "ip nat" never reads as "Disable").
TEST_F(PvcListingTest, TheFirstUnansweredListingEndsTheReadingWithNoRows) {
  const struct {
    const char* silent;
    std::size_t asked;  // queries made, the unanswered one included
  } cases[] = {
      {"ip route\r\n", 1},   {"bridge device\r\n", 2}, {"ip device\r\n", 3},
      {"ppp config\r\n", 6}, {"ip nat\r\n", 7},        {"ip ipatm pvc\r\n", 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.silent);
    Router router = MixedRouter();
    router.silent = {c.silent};
    MultiPvcOpening opening;
    LineSessionState state;
    state.linePvcPending = 1;  // even the pending row is not kept
    const CellReading reading = ReadCells(opening, state, router.Query());
    EXPECT_THAT(reading.rows, IsEmpty());
    EXPECT_EQ(reading.failedListing, c.silent);
    EXPECT_EQ(router.asked.size(), c.asked);
    EXPECT_EQ(router.asked.back(), c.silent);
  }
}

TEST_F(PvcListingTest, NeverMoreThanEightRows) {
  Router router = MixedRouter();
  // Six rows read, and four more routed PVCs.
  router.listings["ip device\r\n"] += "\r\n";
  for (int n = 3; n <= 6; ++n) {
    router.listings["ip device\r\n"] +=
        "device wan" + std::to_string(n) + " ptp //bun/port=atm/rfc1483=1/mode=llcrouted/vpci=9." +
        std::to_string(n) + " mtu 1500 up addr 10.9.0." + std::to_string(n) + "\r\n";
  }
  const CellReading reading = Read(router);
  EXPECT_EQ(reading.rows.size(), kMaxPvcRows);
  EXPECT_EQ(reading.rowsLeftOut, 2u);
  EXPECT_EQ(reading.failedListing, "");
}

}  // namespace
}  // namespace quorvik
