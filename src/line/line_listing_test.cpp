#include "line/line_listing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/listing_file.h"

namespace quorvik {
namespace {

// A listing kept under testdata/listings/<command>/<name>.txt, byte for byte
// as the router sends it; no name stands for a listing that timed out.
std::string Listing(const std::string& command, const char* name) {
  return name == nullptr ? "" : testing::ListingFile(command, name);
}

// The fixture of each listing. The two asked-for listings have answers by
// default, so that a query made where none is due shows in the values too.
struct Fixtures {
  const char* nat = nullptr;
  const char* bridge = nullptr;
  const char* dev = nullptr;
  const char* subnet = nullptr;
  const char* pptp = nullptr;
  const char* initPpp = nullptr;
  const char* route = "edge_default";
  const char* ipatm = "edge_one";
};

// Runs a read over the fixtures, recording the queries made in their order.
struct Rig {
  explicit Rig(const Fixtures& f)
      : listings{Listing("ip_nat", f.nat),     Listing("bridge_device", f.bridge),
                 Listing("ip_device", f.dev),  Listing("ip_subnet", f.subnet),
                 Listing("pptp_list", f.pptp), Listing("fm_cat_initppp", f.initPpp)},
        route(Listing("ip_route", f.route)),
        ipatm(Listing("ip_ipatm_pvc", f.ipatm)) {}

  void Read() {
    LineQueries queries;
    queries.ipRoute = [this] {
      asked.push_back("ip route");
      return route;
    };
    queries.ipatmPvc = [this] {
      asked.push_back("ip ipatm pvc");
      return ipatm;
    };
    ParseLineConfiguration(listings, queries, settings, session);
  }

  LineListings listings;
  std::string route, ipatm;
  LineSettings settings;
  LineSessionState session;
  std::vector<std::string> asked;
};

const AddressBoxes kLan = {"192", "168", "1", "1"};
const AddressBoxes kMask24 = {"255", "255", "255", "0"};
const AddressBoxes kGateway = {"10", "20", "30", "1"};
const AddressBoxes kNone = {};

struct Expected {
  LineProtocol protocol = LineProtocol::kBridged;
  std::string vpi{}, vci{};
  int nat = 0;
  std::string channel{}, userName{}, password{};
  FramingMode framing = FramingMode::kNone;
  int obtain = 0;
  AddressBoxes lanIp{}, lanMask{}, wanIp{}, gateway{}, wanMask{};
  int pptp = 0;
  int dns = 0;
  int singlePvc = 1;
  bool multiPvcTransparent = false;
  int pptpTunnelActive = 0;
  std::vector<std::string> asked{};
};

struct Case {
  const char* name;
  Fixtures in;
  Expected want;
};

using P = LineProtocol;
using F = FramingMode;
const std::vector<std::string> kRoute = {"ip route"};
const std::vector<std::string> kRouteThenPvcs = {"ip route", "ip ipatm pvc"};

const Case kCases[] = {
    // RFC 1483 bridged: the PVC and framing from the bridge port, the WAN
    // device "//bridge", the gateway from "ip route".
    {"bridged static WAN",
     {.nat = "edge_wandevice",
      .bridge = "edge_llc",
      .dev = "edge_bridged_static",
      .subnet = "edge_bridged",
      .pptp = "edge_none",
      .initPpp = "edge_empty"},
     {.protocol = P::kBridged,
      .vpi = "0",
      .vci = "35",
      .nat = 1,
      .framing = F::kLlc,
      .lanIp = kLan,
      .lanMask = kMask24,
      .wanIp = {"10", "20", "30", "40"},
      .gateway = kGateway,
      .wanMask = {"255", "255", "255", "248"},
      .asked = kRoute}},
    {"bridged WAN by DHCP still reads the gateway",
     {.nat = "edge_none",
      .bridge = "edge_vcmux",
      .dev = "edge_bridged_dhcp",
      .subnet = "edge_bridged",
      .pptp = "edge_none",
      .initPpp = "edge_empty"},
     {.vpi = "8",
      .vci = "35",
      .framing = F::kVcMux,
      .obtain = 1,
      .lanIp = kLan,
      .lanMask = kMask24,
      .gateway = kGateway,
      .asked = kRoute}},
    {"bridged with a second bridge port",
     {.nat = "edge_wandevice",
      .bridge = "edge_two_pvcs",
      .dev = "edge_bridged_dhcp",
      .subnet = "edge_bridged",
      .pptp = "edge_none",
      .initPpp = "edge_empty"},
     {.vpi = "0",
      .vci = "35",
      .nat = 1,
      .framing = F::kLlc,
      .obtain = 1,
      .lanIp = kLan,
      .lanMask = kMask24,
      .gateway = kGateway,
      .singlePvc = 0,
      .asked = kRoute}},
    {"bridged beside a routed device",
     {.nat = "edge_wandevice",
      .bridge = "edge_llc",
      .dev = "edge_bridged_with_routed",
      .subnet = "edge_bridged",
      .pptp = "edge_none",
      .initPpp = "edge_empty"},
     {.vpi = "0",
      .vci = "35",
      .nat = 1,
      .framing = F::kLlc,
      .lanIp = kLan,
      .lanMask = kMask24,
      .wanIp = {"10", "20", "30", "40"},
      .gateway = kGateway,
      .wanMask = {"255", "255", "255", "248"},
      .singlePvc = 0,
      .asked = kRoute}},
    {"an ATM bridge port without its devices gives only the port",
     {.nat = "edge_lan",
      .bridge = "edge_llc",
      .dev = "edge_lan_only",
      .subnet = "edge_lan_only",
      .pptp = "edge_none",
      .initPpp = "edge_empty"},
     {.vpi = "0", .vci = "35", .framing = F::kLlc}},

    // Transparent bridge: the LAN address from the "//bridge" device; no NAT,
    // gateway or WAN address is read, though the router lists them.
    {"transparent bridge",
     {.nat = "edge_bridge",
      .bridge = "edge_transparent",
      .dev = "edge_transparent",
      .subnet = "edge_transparent",
      .pptp = "edge_none",
      .initPpp = "edge_empty"},
     {.protocol = P::kTransparentBridge,
      .vpi = "0",
      .vci = "35",
      .framing = F::kLlc,
      .lanIp = {"192", "168", "1", "254"},
      .lanMask = kMask24}},
    {"transparent bridge with a second PVC port",
     {.nat = "edge_bridge",
      .bridge = "edge_transparent_two_pvcs",
      .dev = "edge_transparent",
      .subnet = "edge_transparent",
      .pptp = "edge_none",
      .initPpp = "edge_empty"},
     {.protocol = P::kTransparentBridge,
      .vpi = "0",
      .vci = "35",
      .framing = F::kLlc,
      .lanIp = {"192", "168", "1", "254"},
      .lanMask = kMask24,
      .singlePvc = 0,
      .multiPvcTransparent = true}},

    // RFC 1483 routed: the PVC and framing from the "ptp" device's transport;
    // a second PVC is another "ptp" device, a bridge port or an IPoA PVC.
    {"routed",
     {.nat = "edge_wan1",
      .bridge = "edge_none",
      .dev = "edge_routed",
      .subnet = "edge_routed",
      .pptp = "edge_none",
      .initPpp = "edge_empty",
      .ipatm = "edge_none"},
     {.protocol = P::kRouted,
      .vpi = "0",
      .vci = "38",
      .nat = 1,
      .framing = F::kLlc,
      .lanIp = kLan,
      .lanMask = kMask24,
      .wanIp = {"10", "0", "0", "2"},
      .gateway = kGateway,
      .wanMask = {"255", "255", "255", "252"},
      .asked = kRouteThenPvcs}},
    {"routed with two ptp devices",
     {.nat = "edge_none",
      .bridge = "edge_none",
      .dev = "edge_routed_two_pvcs",
      .subnet = "edge_routed",
      .pptp = "edge_none",
      .initPpp = "edge_empty",
      .ipatm = "edge_none"},
     {.protocol = P::kRouted,
      .vpi = "0",
      .vci = "38",
      .framing = F::kVcMux,
      .lanIp = kLan,
      .lanMask = kMask24,
      .wanIp = {"10", "0", "0", "2"},
      .gateway = kGateway,
      .wanMask = {"255", "255", "255", "252"},
      .singlePvc = 0,
      .asked = kRouteThenPvcs}},
    {"routed beside an IPoA PVC",
     {.nat = "edge_wan1",
      .bridge = "edge_none",
      .dev = "edge_routed",
      .subnet = "edge_routed",
      .pptp = "edge_none",
      .initPpp = "edge_empty",
      .ipatm = "edge_one"},
     {.protocol = P::kRouted,
      .vpi = "0",
      .vci = "38",
      .nat = 1,
      .framing = F::kLlc,
      .lanIp = kLan,
      .lanMask = kMask24,
      .wanIp = {"10", "0", "0", "2"},
      .gateway = kGateway,
      .wanMask = {"255", "255", "255", "252"},
      .singlePvc = 0,
      .asked = kRouteThenPvcs}},
    {"routed beside a bridge port asks for no PVC list",
     {.nat = "edge_wan1",
      .bridge = "edge_lan_port",
      .dev = "edge_routed",
      .subnet = "edge_routed",
      .pptp = "edge_none",
      .initPpp = "edge_empty"},
     {.protocol = P::kRouted,
      .vpi = "0",
      .vci = "38",
      .nat = 1,
      .framing = F::kLlc,
      .lanIp = kLan,
      .lanMask = kMask24,
      .wanIp = {"10", "0", "0", "2"},
      .gateway = kGateway,
      .wanMask = {"255", "255", "255", "252"},
      .singlePvc = 0,
      .asked = kRoute}},
    {"routed listing cut short after a transport without its PVC",
     {.nat = "edge_wan1",
      .bridge = "edge_none",
      .dev = "edge_ptp_last_cut_short",
      .subnet = "edge_routed",
      .pptp = "edge_none",
      .initPpp = "edge_empty",
      .ipatm = "edge_none"},
     {.protocol = P::kRouted,
      .vpi = "0",
      .vci = "0",
      .nat = 1,
      .framing = F::kLlc,
      .lanIp = kLan,
      .lanMask = kMask24,
      .wanIp = {"10", "0", "0", "2"},
      .gateway = kGateway,
      .wanMask = {"255", "255", "255", "252"},
      .asked = kRouteThenPvcs}},

    // RFC 1577: the PVC from "ip ipatm pvc", asked after the gateway.
    {"IPoA",
     {.nat = "edge_wanipoa1",
      .bridge = "edge_none",
      .dev = "edge_ipoa",
      .subnet = "edge_ipoa",
      .pptp = "edge_none",
      .initPpp = "edge_empty",
      .ipatm = "edge_one"},
     {.protocol = P::kIPoA,
      .vpi = "0",
      .vci = "35",
      .nat = 1,
      .lanIp = kLan,
      .lanMask = kMask24,
      .wanIp = {"10", "0", "0", "2"},
      .gateway = kGateway,
      .wanMask = kMask24,
      .asked = kRouteThenPvcs}},
    {"IPoA with two PVCs",
     {.nat = "edge_none",
      .bridge = "edge_none",
      .dev = "edge_ipoa",
      .subnet = "edge_ipoa",
      .pptp = "edge_none",
      .initPpp = "edge_empty",
      .ipatm = "edge_two"},
     {.protocol = P::kIPoA,
      .vpi = "0",
      .vci = "35",
      .lanIp = kLan,
      .lanMask = kMask24,
      .wanIp = {"10", "0", "0", "2"},
      .gateway = kGateway,
      .wanMask = kMask24,
      .singlePvc = 0,
      .asked = kRouteThenPvcs}},
    // The reply's echo of "ip ipatm pvc" holds "atm" itself.
    {"IPoA with no PVC listed",
     {.nat = "edge_none",
      .bridge = "edge_none",
      .dev = "edge_ipoa",
      .subnet = "edge_ipoa",
      .pptp = "edge_none",
      .initPpp = "edge_empty",
      .ipatm = "edge_none"},
     {.protocol = P::kIPoA,
      .lanIp = kLan,
      .lanMask = kMask24,
      .wanIp = {"10", "0", "0", "2"},
      .gateway = kGateway,
      .wanMask = kMask24,
      .singlePvc = 0,
      .asked = kRouteThenPvcs}},
    {"IPoA whose PVC list timed out",
     {.nat = "edge_none",
      .bridge = "edge_none",
      .dev = "edge_ipoa",
      .subnet = "edge_ipoa",
      .pptp = "edge_none",
      .initPpp = "edge_empty",
      .ipatm = nullptr},
     {.protocol = P::kIPoA,
      .lanIp = kLan,
      .lanMask = kMask24,
      .wanIp = {"10", "0", "0", "2"},
      .gateway = kGateway,
      .wanMask = kMask24,
      .asked = kRouteThenPvcs}},

    // RFC 2364: the PPP account, PVC and framing from "fm cat initppp".
    {"PPPoA with a fixed WAN address",
     {.nat = "edge_ppp_device",
      .bridge = "edge_none",
      .dev = "edge_pppoa",
      .subnet = "edge_pppoa",
      .pptp = "edge_none",
      .initPpp = "edge_pppoa_static"},
     {.protocol = P::kPPPoA,
      .vpi = "8",
      .vci = "35",
      .nat = 1,
      .channel = "1",
      .userName = "alice",
      .password = "s3cret",
      .framing = F::kLlc,
      .lanIp = kLan,
      .lanMask = kMask24,
      .wanIp = {"81", "2", "3", "4"},
      .gateway = kGateway,
      .wanMask = {"255", "255", "255", "255"},
      .asked = kRoute}},
    {"PPPoA without localip obtains its WAN address",
     {.nat = "edge_ppp_device",
      .bridge = "edge_none",
      .dev = "edge_pppoa_obtain",
      .subnet = "edge_pppoa",
      .pptp = "edge_none",
      .initPpp = "edge_pppoa_obtain_dns"},
     {.protocol = P::kPPPoA,
      .vpi = "0",
      .vci = "38",
      .nat = 1,
      .channel = "1",
      .userName = "bob@isp",
      .password = "pa55",
      .framing = F::kVcMux,
      .obtain = 1,
      .lanIp = kLan,
      .lanMask = kMask24,
      .dns = 1}},
    {"PPPoA over a PPTP tunnel without a PPP device",
     {.nat = "edge_none",
      .bridge = "edge_none",
      .dev = "edge_lan_only",
      .subnet = "edge_lan_only",
      .pptp = "edge_tunnel",
      .initPpp = "edge_pppoa_tunnel"},
     {.protocol = P::kPPPoA,
      .vpi = "8",
      .vci = "35",
      .framing = F::kVcMux,
      .lanIp = kLan,
      .lanMask = kMask24,
      .pptp = 1,
      .pptpTunnelActive = 1}},
    {"PPPoA beside a routed device",
     {.nat = "edge_ppp_device",
      .bridge = "edge_none",
      .dev = "edge_pppoa_with_routed",
      .subnet = "edge_pppoa",
      .pptp = "edge_none",
      .initPpp = "edge_pppoa_obtain_dns"},
     {.protocol = P::kPPPoA,
      .vpi = "0",
      .vci = "38",
      .nat = 1,
      .channel = "1",
      .userName = "bob@isp",
      .password = "pa55",
      .framing = F::kVcMux,
      .obtain = 1,
      .lanIp = kLan,
      .lanMask = kMask24,
      .dns = 1,
      .singlePvc = 0}},

    // RFC 2516. An "llc 0" line leaves the framing with no button selected.
    {"PPPoE with DNS server discovery",
     {.nat = "edge_ppp_device",
      .bridge = "edge_none",
      .dev = "edge_pppoe",
      .subnet = "edge_lan_only",
      .pptp = "edge_none",
      .initPpp = "edge_pppoe_dns"},
     {.protocol = P::kPPPoE,
      .vpi = "8",
      .vci = "35",
      .nat = 1,
      .channel = "1",
      .userName = "carol@isp",
      .password = "x9y8",
      .lanIp = kLan,
      .lanMask = kMask24,
      .dns = 1}},
    // No device carries "//ppp/": NAT is looked up under the LAN device's name.
    {"PPPoE over a PPTP tunnel",
     {.nat = "edge_lan",
      .bridge = "edge_none",
      .dev = "edge_lan_only",
      .subnet = "edge_lan_only",
      .pptp = "edge_tunnel",
      .initPpp = "edge_pppoe_tunnel"},
     {.protocol = P::kPPPoE,
      .vpi = "0",
      .vci = "35",
      .nat = 1,
      .lanIp = kLan,
      .lanMask = kMask24,
      .pptp = 1,
      .pptpTunnelActive = 1}},
    {"PPPoE wins over PPPoA",
     {.nat = "edge_none",
      .bridge = "edge_none",
      .dev = "edge_pppoe",
      .subnet = "edge_lan_only",
      .pptp = "edge_none",
      .initPpp = "edge_pppoe_and_pppoa"},
     {.protocol = P::kPPPoE,
      .vpi = "8",
      .vci = "35",
      .channel = "1",
      .userName = "alice",
      .password = "s3cret",
      .lanIp = kLan,
      .lanMask = kMask24}},
    {"PPPoE beside a LAN bridge port",
     {.nat = "edge_ppp_device",
      .bridge = "edge_transparent",
      .dev = "edge_pppoe",
      .subnet = "edge_lan_only",
      .pptp = "edge_none",
      .initPpp = "edge_pppoe_dns"},
     {.protocol = P::kPPPoE,
      .vpi = "8",
      .vci = "35",
      .nat = 1,
      .channel = "1",
      .userName = "carol@isp",
      .password = "x9y8",
      .lanIp = kLan,
      .lanMask = kMask24,
      .dns = 1,
      .singlePvc = 0}},

    // Nothing to go by: Bridged with empty fields.
    {"no rule matches",
     {.nat = "edge_lan",
      .bridge = "edge_none",
      .dev = "edge_lan_only",
      .subnet = "edge_lan_only",
      .pptp = "edge_none",
      .initPpp = "edge_empty"},
     {}},
    {"every listing timed out", {}, {}},
    // Values whose lines are missing stay as they were.
    {"subnet listing timed out",
     {.nat = "edge_wandevice",
      .bridge = "edge_llc",
      .dev = "edge_bridged_static",
      .subnet = nullptr,
      .pptp = "edge_none",
      .initPpp = "edge_empty"},
     {.vpi = "0",
      .vci = "35",
      .nat = 1,
      .framing = F::kLlc,
      .lanIp = kLan,
      .wanIp = {"10", "20", "30", "40"},
      .gateway = kGateway,
      .asked = kRoute}},
};

TEST(LineListing, ReadsEachEncapsulation) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Rig rig(c.in);
    rig.Read();
    const LineSettings& s = rig.settings;
    const Expected& w = c.want;
    EXPECT_EQ(s.protocol, w.protocol);
    EXPECT_EQ(s.vpi, w.vpi);
    EXPECT_EQ(s.vci, w.vci);
    EXPECT_EQ(s.natEnabled, w.nat);
    EXPECT_EQ(s.channel, w.channel);
    EXPECT_EQ(s.userName, w.userName);
    EXPECT_EQ(s.password, w.password);
    EXPECT_EQ(s.framing, w.framing);
    EXPECT_EQ(s.obtainWanAutomatically, w.obtain);
    EXPECT_EQ(s.lanIpBoxes, w.lanIp);
    EXPECT_EQ(s.lanMaskBoxes, w.lanMask);
    EXPECT_EQ(s.wanIpBoxes, w.wanIp);
    EXPECT_EQ(s.gatewayBoxes, w.gateway);
    EXPECT_EQ(s.wanMaskBoxes, w.wanMask);
    EXPECT_EQ(s.pptpEnabled, w.pptp);
    EXPECT_EQ(s.dnsServerDiscovery, w.dns);
    EXPECT_EQ(rig.session.singlePvc, w.singlePvc);
    EXPECT_EQ(rig.session.multiPvcTransparent, w.multiPvcTransparent);
    EXPECT_EQ(rig.session.pptpTunnelActive, w.pptpTunnelActive);
    EXPECT_EQ(rig.asked, w.asked);
  }
}

TEST(LineListing, ResetsTheSessionFlagsAndRemembersWhatWasFound) {
  Rig rig({.nat = "edge_ppp_device",
           .bridge = "edge_none",
           .dev = "edge_pppoa",
           .subnet = "edge_pppoa",
           .pptp = "edge_none",
           .initPpp = "edge_pppoa_static"});
  LineSessionState& session = rig.session;
  session.singlePvc = 0;
  session.linePvcPending = 0;
  session.transparentBridgeDiscarded = 1;
  session.dnsDiscoveryActive = false;
  session.pptpTunnelActive = 1;
  quorvik::HeldLine held;
  held.protocol = LineProtocol::kTransparentBridge;
  held.dnsDiscovery = true;
  session.RememberRead(held);
  session.transparentBridgeVpi = "9";
  rig.Read();

  EXPECT_EQ(session.singlePvc, 1);
  EXPECT_EQ(session.linePvcPending, 1);
  EXPECT_EQ(session.transparentBridgeDiscarded, 0);
  EXPECT_TRUE(session.dnsDiscoveryActive);
  EXPECT_EQ(session.pptpTunnelActive, 0);
  // The address texts as read: dotted addresses, masks in colon-decimal.
  EXPECT_EQ(session.lanIpText, "192.168.1.1");
  EXPECT_EQ(session.lanMask.value(), Ipv4::FromQuad("255.255.255.0", '.'));
  EXPECT_EQ(session.wanIpText, "81.2.3.4");
  EXPECT_EQ(session.wanMask.value(), Ipv4::FromQuad("255.255.255.255", '.'));
  EXPECT_EQ(session.gatewayText, "10.20.30.1");
  EXPECT_EQ(session.held().protocol, LineProtocol::kPPPoA);
  EXPECT_EQ(session.held().vpi, "8");
  EXPECT_EQ(session.held().vci, "35");
  EXPECT_EQ(session.held().userName, "alice");
  EXPECT_EQ(session.held().password, "s3cret");
  EXPECT_EQ(session.held().wanIp, "81.2.3.4");
  EXPECT_FALSE(session.held().dnsDiscovery);
  // Kept only in Transparent Bridge mode.
  EXPECT_EQ(session.transparentBridgeVpi, "9");
}

TEST(LineListing, TransparentBridgeRemembersItsPvcAndEmptiesTheLoadedValues) {
  Rig rig({.nat = "edge_bridge",
           .bridge = "edge_transparent",
           .dev = "edge_transparent",
           .subnet = "edge_transparent",
           .pptp = "edge_none",
           .initPpp = "edge_empty"});
  quorvik::HeldLine held;
  held.userName = "old";
  held.wanIp = "1.1.1.1";
  rig.session.RememberRead(held);
  rig.Read();
  EXPECT_EQ(rig.session.transparentBridgeVpi, "0");
  EXPECT_EQ(rig.session.transparentBridgeVci, "35");
  EXPECT_EQ(rig.session.held().protocol, LineProtocol::kTransparentBridge);
  EXPECT_EQ(rig.session.held().userName, "");
  EXPECT_EQ(rig.session.held().wanIp, "");
}

// The gateway comes from the "0.0.0.0" line only when the routes listing
// holds "route add"; without it the gateway is emptied, and an empty text
// leaves the boxes as they were.
TEST(LineListing, GatewayRules) {
  struct GatewayCase {
    const char* route;
    std::string gatewayText{};
    AddressBoxes boxes{};
  };
  const AddressBoxes before = {"9", "9", "9", "9"};
  const GatewayCase cases[] = {
      {"edge_default", "10.20.30.1", kGateway},
      {"edge_no_default", "9.9.9.9", before},
      {"edge_none", "", before},
      {nullptr, "", before},
  };
  for (const GatewayCase& c : cases) {
    SCOPED_TRACE(c.route ? c.route : "timed out");
    Rig rig({.nat = "edge_wandevice",
             .bridge = "edge_llc",
             .dev = "edge_bridged_static",
             .subnet = "edge_bridged",
             .pptp = "edge_none",
             .initPpp = "edge_empty",
             .route = c.route});
    rig.session.gatewayText = "9.9.9.9";
    rig.settings.gatewayBoxes = before;
    rig.Read();
    EXPECT_EQ(rig.session.gatewayText, c.gatewayText);
    EXPECT_EQ(rig.settings.gatewayBoxes, c.boxes);
  }
}

// An address or mask the router printed that is not four octets is shown
// empty, so that the page's checks ask for it before it goes out again;
// the others read as they stand.
TEST(LineListing, AnAddressThatIsNotFourOctetsIsShownEmpty) {
  const struct {
    const char* lan;
    const char* lanMask;
  } cases[] = {
      {"192.168.1.1;x", "ff:ff:ff:0"},
      {"192.168.1.\x1b", "ff:ff:ff:0"},
      {"192.168.1", "ff:ff:ff:0"},
      {"192.168.1.256", "ff:ff:ff:0"},
      {"-", "ff:ff:ff:0"},
      {"192.168.1.1", "ff:ff:ff:100"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.lan) + " " + c.lanMask);
    Rig rig({.nat = "edge_ppp_device",
             .bridge = "edge_none",
             .dev = "edge_pppoa",
             .subnet = "edge_pppoa",
             .pptp = "edge_none",
             .initPpp = "edge_pppoa_static"});
    const auto replace = [](std::string& text, const std::string& from, const std::string& to) {
      const std::size_t at = text.find(from);
      ASSERT_NE(at, std::string::npos);
      text.replace(at, from.size(), to);
    };
    replace(rig.listings.dev, "up 192.168.1.1", std::string("up ") + c.lan);
    replace(rig.listings.subnet, "192.168.1.1     ff:ff:ff:0",
            std::string("192.168.1.1     ") + c.lanMask);
    rig.Read();
    const bool lanOk = std::string(c.lan) == "192.168.1.1";
    EXPECT_EQ(rig.settings.lanIpBoxes, lanOk ? kLan : kNone);
    EXPECT_EQ(rig.settings.lanMaskBoxes, lanOk ? kNone : kMask24);
    EXPECT_EQ(rig.settings.wanIpBoxes, (AddressBoxes{"81", "2", "3", "4"}));
  }
}

TEST(LineListing, UnsetQueriesAnswerAsTimeOuts) {
  Rig rig({.nat = "edge_wanipoa1",
           .bridge = "edge_none",
           .dev = "edge_ipoa",
           .subnet = "edge_ipoa",
           .pptp = "edge_none",
           .initPpp = "edge_empty"});
  ParseLineConfiguration(rig.listings, LineQueries{}, rig.settings, rig.session);
  EXPECT_EQ(rig.settings.protocol, LineProtocol::kIPoA);
  EXPECT_EQ(rig.session.gatewayText, "");
  EXPECT_EQ(rig.settings.vpi, "");
  EXPECT_EQ(rig.session.singlePvc, 1);
}

}  // namespace
}  // namespace quorvik
