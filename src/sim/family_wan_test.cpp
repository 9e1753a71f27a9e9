// The WAN line as the console reads it back: each encapsulation applied with
// the Line Configuration page's own lines, then every listing read by key
// and word the way the page reads it (the first complete line holding the
// key, word k of it, the echo of the command line included); the eight-PVC
// set-up as the Multiple PVC dialog reads it; malformed lines; and the
// round trip of the WAN family's saved lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/router_setups.h"
#include "sim/testing/console_traces.h"
#include "sim/testing/sim_fixture.h"

namespace quorvik::sim {
namespace {

using testing::Client;
using testing::Commands;
using testing::LinesWith;
using testing::SimFixture;
using testing::WordOf;

// The listings as the Line Configuration page sends them.
constexpr const char* kNat = "ip nat\n";
constexpr const char* kBridge = "bridge device\n";
constexpr const char* kDev = "ip device\n";
constexpr const char* kSubnet = "ip subnet\n";
constexpr const char* kPptp = "pptp list\r\n";
constexpr const char* kInitPpp = "fm cat initppp\n";
constexpr const char* kRoute = "ip route\r\n";
constexpr const char* kIpatm = "ip ipatm pvc\r\n";

enum Kind { kWord, kHas, kLacks, kOnce, kLacksAfter };

// One read of a listing: word k of the first line holding key is value
// (kWord); the reply holds key somewhere (kHas), nowhere (kLacks), exactly
// once (kOnce); the reply after the first key does not hold value
// (kLacksAfter).
struct Read {
  const char* listing;
  const char* key;
  Kind kind;
  int word = 0;
  const char* value = "";
};

Read Word(const char* listing, const char* key, int word, const char* value) {
  return {listing, key, kWord, word, value};
}
Read Has(const char* listing, const char* key) {
  return {listing, key, kHas};
}
Read Lacks(const char* listing, const char* key) {
  return {listing, key, kLacks};
}
Read Once(const char* listing, const char* key) {
  return {listing, key, kOnce};
}
Read LacksAfter(const char* listing, const char* key, const char* value) {
  return {listing, key, kLacksAfter, 0, value};
}

std::size_t Count(const std::string& text, const std::string& key) {
  std::size_t count = 0;
  for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
    ++count;
  }
  return count;
}

void Check(Client& client, const std::vector<Read>& reads) {
  for (const Read& read : reads) {
    const std::string reply = client.Exchange(read.listing);
    SCOPED_TRACE(std::string(read.listing) + " key " + read.key + "\n" + reply);
    ASSERT_TRUE(reply.starts_with(read.listing) && reply.ends_with("\r\n> "));
    switch (read.kind) {
      case kWord:
        EXPECT_EQ(WordOf(reply, read.key, read.word), read.value) << "word " << read.word;
        break;
      case kHas:
        EXPECT_NE(reply.find(read.key), std::string::npos);
        break;
      case kLacks:
        EXPECT_EQ(reply.find(read.key), std::string::npos);
        break;
      case kOnce:
        EXPECT_EQ(Count(reply, read.key), 1u);
        break;
      case kLacksAfter:
        ASSERT_NE(reply.find(read.key), std::string::npos);
        EXPECT_EQ(reply.find(read.value, reply.find(read.key)), std::string::npos) << read.value;
        break;
    }
  }
}

// What every RFC set-up shows of the LAN.
const std::vector<Read> kLan = {
    Word(kDev, "//edd", 2, "lan"),
    Word(kDev, "lan", 9, "192.168.1.1"),
    Word(kSubnet, "lan.home", 5, "ff:ff:ff:0"),
};

// A single PPP set-up must not look like a multiple-PVC one.
const std::vector<Read> kSinglePpp = {
    Lacks(kDev, "atm"),    Lacks(kDev, "ptp"),    Lacks(kDev, "//bridge"),
    Lacks(kBridge, "edd"), Lacks(kBridge, "atm"),
};

std::vector<Read> ReadsFor(const std::string& name) {
  std::vector<Read> reads;
  const auto add = [&](std::vector<Read> more) {
    reads.insert(reads.end(), more.begin(), more.end());
  };
  if (name != "transparent_bridge") add(kLan);
  if (name.starts_with("ppp")) add(kSinglePpp);
  if (name == "bridged_fixed") {
    add({Has(kBridge, "atm"), Lacks(kBridge, "edd"), Lacks(kBridge, "mode=vcmuxbridged"),
         Word(kBridge, "/vpci=", 3, "//bun/port=atm/rfc1483=1/mode=llcbridged/vpci=8.35"),
         Lacks(kBridge, "Port 2:"), Has(kDev, "//bridge"), Lacks(kDev, "dhcp"), Lacks(kDev, "bun"),
         Lacks(kDev, "//ppp/"), Lacks(kPptp, "Tunnel"), Word(kDev, "//bridge", 2, "wandevice"),
         Word(kDev, "wandevice", 9, "10.0.0.2"), Word(kSubnet, "wandevice.home", 5, "ff:ff:ff:0"),
         Has(kRoute, "route add"), Word(kRoute, "0.0.0.0", 5, "10.0.0.1"),
         Has(kNat, "nat add wandevice")});
  } else if (name == "bridged_dhcp") {
    add({Has(kBridge, "atm"), Lacks(kBridge, "edd"), Has(kBridge, "mode=vcmuxbridged"),
         Word(kBridge, "/vpci=", 3, "//bun/port=atm/rfc1483=1/mode=vcmuxbridged/vpci=8.35"),
         Has(kDev, "//bridge"), Has(kDev, "dhcp"), Lacks(kDev, "bun"),
         Has(kRoute, "Routing table is empty"), Lacks(kRoute, "route add"),
         Has(kNat, "nat add wandevice")});
  } else if (name == "routed") {
    add({Lacks(kBridge, "atm"), Lacks(kBridge, "Port 1:"), Has(kDev, "//bun"), Once(kDev, "ptp"),
         Word(kDev, "ptp", 2, "wan1"),
         Word(kDev, "ptp", 4, "//bun/port=atm/rfc1483=1/mode=llcrouted/vpci=8.35"),
         Word(kDev, "wan1", 9, "10.0.0.2"), Word(kSubnet, "wan1.home", 5, "ff:ff:ff:0"),
         Lacks(kIpatm, "/"), Word(kRoute, "0.0.0.0", 5, "10.0.0.1"), Has(kNat, "nat add wan1"),
         Lacks(kDev, "//ppp/"), Lacks(kPptp, "Tunnel")});
  } else if (name == "ipoa") {
    add({Lacks(kBridge, "atm"), Has(kDev, "//bun"), Has(kDev, "atm"), Lacks(kDev, "ptp"),
         Lacks(kDev, "mode"), Word(kDev, "//bun", 2, "wanIPOA1"),
         Word(kDev, "wanIPOA1", 9, "10.0.0.2"), Word(kSubnet, "wanIPOA1.home", 5, "ff:ff:ff:0"),
         Word(kIpatm, "wanIPOA1", 5, "8/35"), Word(kIpatm, "wanIPOA1", 8, "remoteip"),
         Word(kIpatm, "wanIPOA1", 9, "10.0.0.1"), Once(kIpatm, "/"), LacksAfter(kIpatm, "/", "atm"),
         Word(kRoute, "0.0.0.0", 5, "10.0.0.1"), Has(kNat, "nat add wanIPOA1")});
  } else if (name == "pppoa_localip") {
    add({Has(kDev, "//ppp/"), Has(kInitPpp, "pvc atm"), Lacks(kInitPpp, "pppoe"),
         Lacks(kPptp, "Tunnel"), Has(kInitPpp, "localip"), Word(kDev, "//ppp", 2, "ppp_device"),
         Word(kDev, "ppp_device", 9, "10.0.0.2"), Word(kSubnet, "ppp_device.home", 5, "ff:ff:ff:0"),
         Word(kRoute, "0.0.0.0", 5, "10.0.0.1"), Word(kInitPpp, "welogin", 1, "1"),
         Word(kInitPpp, "welogin", 3, "user@isp"), Word(kInitPpp, "welogin", 4, "secret"),
         Word(kInitPpp, "llc", 3, "1"), Word(kInitPpp, "pvc atm", 4, "8"),
         Word(kInitPpp, "pvc atm", 5, "35"), Lacks(kInitPpp, "enableprimarydns"),
         Has(kNat, "nat add ppp_device")});
  } else if (name == "pppoa_obtain") {
    add({Has(kDev, "//ppp/"), Has(kInitPpp, "pvc atm"), Lacks(kInitPpp, "localip"),
         Lacks(kInitPpp, "llc"), Has(kInitPpp, "enableprimarydns"),
         Word(kInitPpp, "pvc atm", 4, "8"), Word(kInitPpp, "pvc atm", 5, "35"),
         Word(kInitPpp, "welogin", 3, "user@isp"), Has(kNat, "nat add ppp_device")});
  } else if (name == "pppoa_pptp") {
    add({Has(kPptp, "Tunnel"), Lacks(kDev, "//ppp/"), Has(kInitPpp, "pvc atm"),
         Lacks(kInitPpp, "pppoe"), Word(kInitPpp, "pvc atm", 4, "8"),
         Word(kInitPpp, "pvc atm", 5, "35"), Lacks(kNat, "nat add")});
  } else if (name == "pppoe") {
    add({Has(kDev, "//ppp/"), Has(kInitPpp, "pppoe"), Lacks(kInitPpp, "pvc atm"),
         Lacks(kInitPpp, "llc"), Has(kInitPpp, "enableprimarydns"), Lacks(kPptp, "Tunnel"),
         Word(kInitPpp, "pppoe", 4, "8"), Word(kInitPpp, "pppoe", 5, "35"),
         Word(kInitPpp, "welogin", 1, "1"), Word(kInitPpp, "welogin", 3, "user@isp"),
         Word(kInitPpp, "welogin", 4, "secret"), Has(kNat, "nat add ppp_device")});
  } else if (name == "pppoe_pptp") {
    add({Has(kPptp, "Tunnel"), Lacks(kDev, "//ppp/"), Has(kInitPpp, "pppoe"),
         Word(kInitPpp, "pppoe", 4, "8"), Word(kInitPpp, "pppoe", 5, "35")});
  } else if (name == "transparent_bridge") {
    add({Has(kBridge, "atm"), Has(kBridge, "edd"), Has(kDev, "//bridge"), Lacks(kDev, "//edd"),
         Lacks(kBridge, "Port 3:"), Lacks(kDev, "ptp"),
         Word(kBridge, "/vpci=", 3, "//bun/port=atm/rfc1483=1/mode=llcbridged/vpci=8.35"),
         Word(kDev, "//bridge", 2, "bridge"), Word(kDev, "bridge", 9, "192.168.1.1"),
         Word(kSubnet, "bridge.home", 5, "ff:ff:ff:0"), Lacks(kNat, "nat add")});
  }
  return reads;
}

using WanReadTest = SimFixture;

TEST_F(WanReadTest, EachEncapsulationReadsBackByKeyAndWord) {
  for (const char* name : testing::kLineApplyCases) {
    SCOPED_TRACE(name);
    Apply(testing::LineApplyLines(name));
    const std::vector<Read> reads = ReadsFor(name);
    ASSERT_GT(reads.size(), 8u);
    Check(*LoggedIn(), reads);
  }
}

// The bytes of "batch add" lines go through the queue unchanged, and a
// second Apply replaces the first whatever it was.
TEST_F(WanReadTest, ApplyingTwiceGivesTheSameConfiguration) {
  for (const char* name : testing::kLineApplyCases) {
    Apply(testing::LineApplyLines(name));
    const RouterState once = router.running();
    Apply(testing::LineApplyLines(name));
    EXPECT_EQ(router.running(), once) << name;
  }
}

TEST_F(WanReadTest, DemoSetUpIsWhatThePppoeApplyAndTwoInboundRulesLeave) {
  Apply(testing::LineApplyLines("demo_pppoe"));
  LoggedIn()->Script({"nat inbound add ppp_device 80/tcp 192.168.1.10\r\n",
                      "nat inbound add ppp_device 5060/udp 192.168.1.20\r\n"});
  // The DHCP, route and SNMP pages' parts, as those pages send them.
  std::vector<std::string> lanLines = {"dhcpserver config flush\r\n"};
  for (const std::string& line : DemoDhcpLines()) {
    lanLines.push_back("dhcpserver config add " + line + "\r\n");
  }
  lanLines.insert(lanLines.end(), {"dhcpserver config confirm\r\n", "dhcpserver reset\r\n",
                                   "ip route add office 10.1.0.0 192.168.1.254 ff:ff:0:0 1 0\r\n",
                                   "ip snmp access read monitor 192.168.1.10\r\n"});
  LoggedIn()->Script(lanLines);
  EXPECT_EQ(router.running(), DemoRouterState());
}

TEST_F(WanReadTest, EightPvcApplyGivesTheMultiplePvcSetUp) {
  Apply(testing::EightPvcApplyLines());
  EXPECT_EQ(router.running(), MultiplePvcRouterState());
}

// The eight PVCs as the Multiple PVC dialog reads them (its listings end
// in "\r\n"), and as the Line Configuration page finds a multiple set-up.
TEST_F(WanReadTest, MultiplePvcSetUpReadsBackPvcByPvc) {
  router.running() = MultiplePvcRouterState();
  const auto client = LoggedIn();
  const std::string bridge = client->Exchange("bridge device\r\n");
  const std::string dev = client->Exchange("ip device\r\n");
  const std::string subnet = client->Exchange("ip subnet\r\n");
  const std::string ipatm = client->Exchange("ip ipatm pvc\r\n");
  const std::string ppp = client->Exchange("ppp config\r\n");
  const std::string nat = client->Exchange("ip nat\r\n");

  // Bridged ports: no "edd", "Port 1" from the whole reply, "Port 2" from
  // the reply cut at its key.
  EXPECT_EQ(bridge.find("edd"), std::string::npos);
  EXPECT_EQ(WordOf(bridge, "Port 1", 3), "//bun/port=atm/rfc1483=1/mode=llcbridged/vpci=0.35");
  const std::string fromPort2 = bridge.substr(bridge.find("Port 2"));
  EXPECT_EQ(WordOf(fromPort2, "Port 2", 3), "//bun/port=atm/rfc1483=1/mode=vcmuxbridged/vpci=0.36");
  EXPECT_EQ(bridge.find("Port 3"), std::string::npos);
  EXPECT_EQ(WordOf(dev, "//bridge", 2), "wandevice");
  EXPECT_NE(dev.find("dhcp"), std::string::npos);
  EXPECT_NE(nat.find("nat add wandevice"), std::string::npos);

  // Routed: the j-th "//bun" line names the device; from "device NAME" on,
  // word 4 is its spec and word 9 its address.
  struct Routed {
    std::string name, spec, address;
  };
  std::vector<Routed> routed;
  std::vector<std::string> ipoa;
  for (int j = 1; j <= 8; ++j) {
    const auto name = WordOf(dev, "//bun", 2, j);
    if (!name) continue;
    const std::size_t at = dev.find("device " + *name);
    ASSERT_NE(at, std::string::npos) << *name;
    const std::string cut = dev.substr(at);
    const std::string spec = WordOf(cut, "device " + *name, 4).value_or("");
    if (spec.find("//bun") == std::string::npos || spec.find("mode") == std::string::npos) {
      continue;
    }
    routed.push_back({*name, spec, WordOf(cut, *name, 9).value_or("")});
  }
  const std::string bun = "//bun/port=atm/rfc1483=1/mode=";
  ASSERT_EQ(routed.size(), 3u);
  EXPECT_EQ(routed[0].name + " " + routed[0].spec + " " + routed[0].address,
            "wan1 " + bun + "llcrouted/vpci=8.35 10.0.0.2");
  EXPECT_EQ(routed[1].name + " " + routed[1].spec + " " + routed[1].address,
            "wan2 " + bun + "vcmuxrouted/vpci=8.36 dhcp");
  EXPECT_EQ(routed[2].name + " " + routed[2].address, "wan3 10.0.1.2");
  EXPECT_EQ(WordOf(subnet, "wan3.home", 5), "ff:ff:ff:0");
  EXPECT_EQ(LinesWith(nat, "nat add wan1\r"), 1);
  EXPECT_EQ(LinesWith(nat, "nat add wan2"), 0);

  // IPoA: the j-th "atm" line whose spec has no "mode".
  for (int j = 1; j <= 11; ++j) {
    const auto name = WordOf(dev, "atm", 2, j);
    const auto spec = WordOf(dev, "atm", 4, j);
    if (name && spec->find("mode") == std::string::npos) ipoa.push_back(*name);
  }
  EXPECT_EQ(ipoa, (std::vector<std::string>{"wanIPOA1", "wanIPOA2"}));
  EXPECT_EQ(WordOf(dev, "wanIPOA2", 9), "10.0.3.2");
  EXPECT_EQ(WordOf(ipatm, "wanIPOA1", 5), "8/38");
  EXPECT_EQ(WordOf(ipatm, "wanIPOA1", 8), "remoteip");
  EXPECT_EQ(WordOf(ipatm, "wanIPOA1", 9), "10.0.2.1");
  EXPECT_EQ(WordOf(ipatm, "wanIPOA2", 5), "8/39");
  EXPECT_NE(WordOf(ipatm, "wanIPOA2", 8), "remoteip");
  EXPECT_NE(nat.find("nat add wanIPOA1"), std::string::npos);

  // PPPoE on its channel, with the PPP device found by "//ppp/DEVICE=".
  EXPECT_EQ(WordOf(ppp, "pppoe", 4), "8");
  EXPECT_EQ(WordOf(ppp, "pppoe", 5), "40");
  EXPECT_EQ(WordOf(ppp, "welogin", 3), "multi@isp");
  EXPECT_NE(ppp.find("enableprimarydns"), std::string::npos);
  EXPECT_EQ(WordOf(dev, "//ppp/DEVICE=", 2), "ppp_device");
  EXPECT_NE(nat.find("nat add ppp_device"), std::string::npos);

  // The Line Configuration page sees a bridged set-up with a second port.
  EXPECT_NE(bridge.find("Port 2:"), std::string::npos);
  EXPECT_EQ(WordOf(client->Exchange("ip route\r\n"), "0.0.0.0", 5), "10.0.0.1");
}

// Every line the console's WAN scripts send is one the router takes: run
// in order, none is answered with an error.
TEST(WanCommandTest, EveryScriptLineIsAccepted) {
  std::vector<std::vector<std::string>> scripts;
  for (const char* name : testing::kLineApplyCases) {
    scripts.push_back(testing::LineApplyLines(name));
  }
  scripts.push_back(testing::LineApplyLines("demo_pppoe"));
  scripts.push_back(testing::EightPvcApplyLines());
  for (const std::vector<std::string>& script : scripts) {
    Commands commands;
    for (std::string line : script) {
      if (line.starts_with("batch add ")) line.erase(0, 10);
      while (line.ends_with('\n') || line.ends_with('\r')) line.pop_back();
      const std::string output = commands.Run(line);
      EXPECT_TRUE(output.empty() || output.starts_with("ping ")) << line << ": " << output;
    }
  }
}

TEST(WanCommandTest, MalformedLinesAreRefusedAndChangeNothing) {
  const char* lines[] = {
      "ip device add wan1 ptp //bun/port=atm/rfc1483=1/mode=llcrouted/vpci=8. 10.0.0.2",
      "ip device add wan1 ptp //bun/port=atm/rfc1483=1/mode=llcbridgy/vpci=8.35",
      "ip device add wan1 ptp //bun/port=atm/rfc1483=1/mode=llcrouted/vpci=256.35",
      "ip device add x wire //edd",
      "ip device add x ether edd",
      "ip device add x ether //ppp/DEVICE=",
      "ip device add x ether //edd 300.1.1.1",
      "ip device add x ether //edd 10.0.0.1 mtu",
      "ip device add x ether //edd 10.0.0.1 speed 100",
      "ip device add lan ether //edd 192.168.1.1",
      "ip device add",
      "ip device lan",
      "ip subnet add lan2.home 192.168.1.1 ff:ff:ff:0",
      "ip subnet add lan2.home . 192.168.1.1 255.255.255.0",
      "ip subnet add lan2.home . 192.168.1.1 ff:ff:ff",
      "ip subnet add lan.home . 192.168.1.1 ff:ff:ff:0",
      "bridge device add //bun/port=atm/rfc1483=1/mode=llcrouted/vpci=0.35",
      "bridge device add //bun/port=atm/rfc1483=1/mode=llcbridged/vpci=0.35",
      "bridge device add ed",
      "ip ipatm pvc add wanIPOA1 atm 8-35",
      "ip ipatm pvc add wanIPOA1 pvc 8/35",
      "ip ipatm pvc add wanIPOA1 atm 8/35 remoteip",
      "ip ipatm pvc add wanIPOA1 atm 8/35 remoteip 10.0.0",
      "ip ipatm pvc 1",
      "ip rip accept all",
      "ip relay some",
      "ip ping 1.2.3",
  };
  for (const char* line : lines) {
    Commands commands;
    const std::string output = commands.Run(line);
    EXPECT_TRUE(output.starts_with("ERROR: ") && output.ends_with("\r\n"))
        << line << ": " << output;
    EXPECT_EQ(commands.state, DefaultRouterState()) << line;
  }
}

TEST(WanCommandTest, FlushesEmptyTheirListAndListingsSaySoWithoutAKey) {
  Commands commands(MultiplePvcRouterState());
  for (const char* flush :
       {"ip device flush", "ip subnet flush", "bridge device flush", "ip ipatm pvc flush"}) {
    EXPECT_EQ(commands.Run(flush), "") << flush;
  }
  EXPECT_TRUE(commands.state.devices.empty() && commands.state.subnets.empty() &&
              commands.state.bridgePorts.empty() && commands.state.pvcs.empty());
  EXPECT_EQ(commands.Run("ip device"), "No IP devices\r\n");
  EXPECT_EQ(commands.Run("ip subnet"), "No IP subnets\r\n");
  EXPECT_EQ(commands.Run("bridge device"), "No bridge ports\r\n");
  EXPECT_EQ(commands.Run("ip ipatm pvc"), "No IPoA PVCs\r\n");
}

TEST(WanCommandTest, PingAnswersForTheRoutersOwnAddresses) {
  Commands commands;
  EXPECT_EQ(commands.Run("ip ping 192.168.1.1"), "ping 192.168.1.1: reply in 1 ms\r\n");
  EXPECT_EQ(commands.Run("ip ping 192.168.1.7"), "ping 192.168.1.7: no reply\r\n");
}

// The WAN family's saved lines, in their order, rebuild the configuration
// from the factory one; what equals the factory configuration is not
// written at all.
TEST(WanSaveTest, SavedLinesReplayToTheSameConfiguration) {
  CommandRegistry wan;
  AddWanFamily(wan);
  RouterState transparent = DefaultRouterState();
  transparent.devices = {{"bridge", "ether", "//bridge", "192.168.1.1", ""}};
  transparent.subnets = {{"bridge.home", "192.168.1.1", "ff:ff:ff:0"}};
  transparent.bridgePorts.insert(transparent.bridgePorts.begin(), {"edd"});
  const std::string bun = "//bun/port=atm/rfc1483=1/mode=";
  const struct {
    const char* name;
    RouterState state;
    std::vector<std::string> lines;
  } cases[] = {
      {"factory", DefaultRouterState(), {}},
      {"demo",
       DemoRouterState(),
       {"ip device flush", "ip device add lan ether //edd 192.168.1.1",
        "ip device add ppp_device ether //ppp/DEVICE=1 mtu 1492", "bridge device flush",
        "ip rip accept all none", "ip rip send all none", "ip relay all"}},
      {"transparent",
       transparent,
       {"ip device flush", "ip device add bridge ether //bridge 192.168.1.1", "ip subnet flush",
        "ip subnet add bridge.home . 192.168.1.1 ff:ff:ff:0", "bridge device flush",
        "bridge device add edd", "bridge device add " + bun + "llcbridged/vpci=0.35"}},
      {"eight PVCs",
       MultiplePvcRouterState(),
       {"ip device flush",
        "ip device add lan ether //edd 192.168.1.1",
        "ip device add wandevice bridge //bridge dhcp",
        "ip device add wan1 ptp " + bun + "llcrouted/vpci=8.35 10.0.0.2",
        "ip device add wan2 ptp " + bun + "vcmuxrouted/vpci=8.36 dhcp",
        "ip device add wan3 ptp " + bun + "llcrouted/vpci=8.37 10.0.1.2",
        "ip device add wanIPOA1 atm //atm 10.0.2.2",
        "ip device add wanIPOA2 atm //atm 10.0.3.2",
        "ip device add ppp_device ether //ppp/DEVICE=1 mtu 1492",
        "ip subnet flush",
        "ip subnet add lan.home . 192.168.1.1 ff:ff:ff:0",
        "ip subnet add wan1.home . 10.0.0.2 ff:ff:ff:0",
        "ip subnet add wan3.home . 10.0.1.2 ff:ff:ff:0",
        "ip subnet add wanIPOA1.home . 10.0.2.2 ff:ff:ff:0",
        "ip subnet add wanIPOA2.home . 10.0.3.2 ff:ff:ff:0",
        "bridge device flush",
        "bridge device add " + bun + "llcbridged/vpci=0.35",
        "bridge device add " + bun + "vcmuxbridged/vpci=0.36",
        "ip ipatm pvc flush",
        "ip ipatm pvc add wanIPOA1 atm 8/38 remoteip 10.0.2.1",
        "ip ipatm pvc add wanIPOA2 atm 8/39",
        "ip relay all"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> lines = wan.SaveLines(c.state);
    EXPECT_EQ(lines, c.lines);
    RouterState expected = DefaultRouterState();
    expected.devices = c.state.devices;
    expected.subnets = c.state.subnets;
    expected.bridgePorts = c.state.bridgePorts;
    expected.pvcs = c.state.pvcs;
    expected.rip = c.state.rip;
    if (!lines.empty() && lines[0] == "ip device flush") expected.nat.devices.clear();
    EXPECT_EQ(testing::Replay(lines), expected);
  }
}

}  // namespace
}  // namespace quorvik::sim
