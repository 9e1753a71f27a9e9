// The listing fixtures under testdata/listings/<command>/<case>.txt: the
// whole reply the console collects for a listing (the echo of the command
// line as the console sends it, the output, the prompt) on a router set up
// as the case says. The console's parser tests read the same files, so the
// simulator and the console agree on one text.
//
// Each file is regenerated here and must equal what is stored. After a
// deliberate change of a listing, rewrite them all with
//   QUORVIK_UPDATE_FIXTURES=1 build/default/bin/quorvik_sim_tests --gtest_filter='ListingFixtures*'
// and review the diff.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "sim/router_setups.h"
#include "sim/testing/console_traces.h"
#include "sim/testing/sim_fixture.h"

namespace quorvik::sim {
namespace {

// Files this router's set-ups print whole, echo to prompt; the console's
// tests keep hand-made cases beside them: "edge_..." and "mpvc_..." (whole
// replies), "lan_..." (the listing between echo and prompt).
bool IsRouterFixture(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  return !name.starts_with("edge_") && !name.starts_with("mpvc_") && !name.starts_with("lan_");
}

// The WAN listings with their line ends as the Line Configuration page
// sends them ("ppp config", which the Multiple PVC dialog reads, in "\r\n").
constexpr const char* kWanListings[] = {
    "ip nat\n",         "bridge device\n", "ip device\n",  "ip subnet\n",      "pptp list\r\n",
    "fm cat initppp\n", "ppp config\r\n",  "ip route\r\n", "ip ipatm pvc\r\n",
};

std::filesystem::path FixturePath(const std::string& command, const std::string& name) {
  std::string folder = command.substr(0, command.find_first_of("\r\n"));
  std::replace(folder.begin(), folder.end(), ' ', '_');
  return std::filesystem::path(QUORVIK_LISTINGS_DIR) / folder / (name + ".txt");
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

struct ListingFixturesTest : testing::SimFixture {
  // Compares (or, when updating, writes) the fixture of one listing.
  void Expect(const std::string& command, const std::string& name) {
    const std::string reply = LoggedIn()->Exchange(command);
    ASSERT_TRUE(reply.starts_with(command) && reply.ends_with("> ")) << reply;
    const std::filesystem::path path = FixturePath(command, name);
    if (quorvik::testing::UpdatingFixtures()) {
      std::filesystem::create_directories(path.parent_path());
      std::ofstream(path, std::ios::binary) << reply;
      return;
    }
    EXPECT_EQ(ReadFile(path), reply) << path << " differs from what the router prints";
  }
};

TEST_F(ListingFixturesTest, EachEncapsulation) {
  for (const char* name : testing::kLineApplyCases) {
    Apply(testing::LineApplyLines(name));
    for (const char* command : kWanListings) Expect(command, name);
  }
}

TEST_F(ListingFixturesTest, EightPvcs) {
  router.running() = MultiplePvcRouterState();
  for (const char* command : kWanListings) Expect(command, "multi_pvc");
}

TEST_F(ListingFixturesTest, InboundRules) {
  Expect("nat inbound list\r\n", "empty");
  router.running() = DemoRouterState();
  Expect("nat inbound list\r\n", "demo");
  router.running() = MultiplePvcRouterState();
  LoggedIn()->Script({"nat inbound add wan1 21/tcp 192.168.1.5\r\n",
                      "nat inbound add ppp_device 80/tcp 192.168.1.10\r\n",
                      "nat inbound add wanIPOA1 5060/udp 192.168.1.20\r\n",
                      "nat inbound add wandevice 443/tcp 192.168.1.30\r\n"});
  Expect("nat inbound list\r\n", "rules");
  // A rule on each interface the console's own set-ups create.
  std::vector<InboundRule>& inbound = router.running().nat.inbound;
  inbound.clear();
  std::vector<std::string> devices;
  for (int n = 1; n <= 8; ++n) devices.push_back("wan" + std::to_string(n));
  for (int n = 1; n <= 8; ++n) devices.push_back("wanIPOA" + std::to_string(n));
  for (const char* device : {"wandevice", "ppp_device", "pppoe_device", "bridge"}) {
    devices.push_back(device);
  }
  int port = 8000;
  for (const std::string& device : devices) {
    inbound.push_back({device, std::to_string(++port), port % 2 == 0 ? "tcp" : "udp",
                       "192.168.1." + std::to_string(port - 7990)});
  }
  Expect("nat inbound list\r\n", "console_interfaces");
}

TEST_F(ListingFixturesTest, RoutingTables) {
  Expect("ip route\r\n", "empty");
  LoggedIn()->Script({"ip route add office 10.1.0.0 192.168.1.254 ff:ff:0:0 1 0\r\n",
                      "ip route add net10 10.0.0.0 192.168.1.253 ff:0:0:0 5 30\r\n",
                      "ip route add default 0.0.0.0 10.0.0.1 0:0:0:0\r\n"});
  Expect("ip route\r\n", "table");
}

// Entries with names the console's pages accept at their edges (a route
// label of 1 to 31 printable characters, a community of 1 to 23), named
// like the words the console's readers look for.
TEST_F(ListingFixturesTest, EntriesTheConsoleNames) {
  LoggedIn()->Script(
      {"ip route add add 10.1.0.0 192.168.1.254 ff:ff:0:0 1 0\r\n",
       "ip route add 10.2.0.0 10.2.0.0 192.168.1.253 ff:ff:ff:0 5 30\r\n",
       "ip route add route_add:ff 10.3.0.0 192.168.1.252 ff:0:0:0 1 0\r\n",
       "ip route add " + std::string(31, 'x') + " 10.4.0.0 192.168.1.251 ff:ff:ff:0 1 0\r\n",
       "ip route add last 10.5.0.0 192.168.1.250 ff:ff:ff:0 1 0\r\n"});
  Expect("ip route\r\n", "console_labels");
  LoggedIn()->Script(
      {"ip snmp access read access\r\n", "ip snmp access read write\r\n",
       "ip snmp access write read 192.168.1.5\r\n", "ip snmp access write access_read\r\n",
       "ip snmp access read " + std::string(23, 'c') + "\r\n", "ip snmp access read last\r\n"});
  Expect("snmp access list\r\n", "console_communities");
}

// Over every fixture the router printed (hand-written "edge_" cases of the
// console's own tests print on purpose what this router never would): each
// key the console looks for in a listing
// stands only on the lines meant for it, never in a header, an empty
// listing's line or another kind of line (the echo of the command line is
// left out: the console knows its own keys in it).
TEST(ListingFixturesKeysTest, KeysStandOnlyOnTheirOwnLines) {
  const struct {
    const char* listing;
    std::vector<const char*> keys;
    const char* lineStart;  // what a line holding one of the keys starts with
  } rules[] = {
      {"ip_device",
       {"//edd", "//bridge", "//ppp", "//bun", "ptp", "atm", "dhcp", "bun", "mode", "lan"},
       "device "},
      {"bridge_device", {"atm", "edd", "/vpci=", "mode=", "Port"}, "Port "},
      {"ip_subnet", {".home", ":"}, "subnet "},
      {"ip_ipatm_pvc", {"/", "remoteip", "wanIPOA"}, "ipatm pvc "},
      {"pptp_list", {"Tunnel"}, "Tunnel "},
      {"ip_nat", {"nat add"}, "nat add "},
      {"ip_route", {"0.0.0.0", "add", "route add"}, "route add "},
      {"nat_inbound_list", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}, "Rule "},
  };
  int files = 0;
  for (const auto& rule : rules) {
    const std::filesystem::path folder = std::filesystem::path(QUORVIK_LISTINGS_DIR) / rule.listing;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (!IsRouterFixture(entry.path())) continue;
      ++files;
      std::istringstream text(ReadFile(entry.path()));
      std::string line;
      std::getline(text, line);  // the echo
      while (std::getline(text, line)) {
        for (const char* key : rule.keys) {
          if (line.find(key) != std::string::npos) {
            EXPECT_TRUE(line.starts_with(rule.lineStart)) << entry.path() << ": " << line;
          }
        }
      }
    }
  }
  // The PPP set-up lines: each key is word 2 of its own line ("1 llc 1").
  for (const char* listing : {"fm_cat_initppp", "ppp_config"}) {
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(QUORVIK_LISTINGS_DIR) / listing)) {
      if (!IsRouterFixture(entry.path())) continue;
      ++files;
      std::istringstream text(ReadFile(entry.path()));
      std::string line;
      std::getline(text, line);
      while (std::getline(text, line)) {
        for (const char* key :
             {"welogin", "llc", "pppoe", "pvc atm", "localip", "enableprimarydns"}) {
          const std::size_t at = line.find(key);
          if (at == std::string::npos) continue;
          EXPECT_TRUE(at > 0 && line.find(' ') == at - 1) << entry.path() << ": " << line;
        }
      }
    }
  }
  EXPECT_GT(files, 100);
}

}  // namespace
}  // namespace quorvik::sim
