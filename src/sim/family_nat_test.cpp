// The NAT family: "ip nat" read as the Line Configuration page reads it,
// the inbound rules read as the Inbound dialog parses them, the rule
// commands, and the round trip of the family's saved lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "sim/router_setups.h"
#include "sim/testing/console_traces.h"
#include "sim/testing/sim_fixture.h"

namespace quorvik::sim {
namespace {

using testing::Commands;
using testing::SimFixture;

// A row of the Inbound dialog's list.
struct Row {
  std::string interfaceName, portProto, host;
  bool operator==(const Row&) const = default;
};

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// The dialog's reading of the collected reply: upper case, cut at the
// first "NAT INBOUND LIST"; per rule the first digit (the rule number), the
// rest of its line, the interface key found last, the port up to TCP or
// UDP with a leading interface digit dropped, then the host.
std::vector<Row> ParseInbound(const std::string& reply) {
  std::string r = Upper(reply);
  if (const std::size_t at = r.find("NAT INBOUND LIST"); at != std::string::npos) r.erase(0, at);
  std::vector<Row> rows;
  for (;;) {
    const std::size_t digit = r.find_first_of("0123456789");
    if (digit == std::string::npos) break;
    r.erase(0, digit + 1);
    const std::size_t lf = r.find('\n');
    if (lf == std::string::npos) break;
    std::string l = r.substr(0, lf);
    r.erase(0, lf);
    std::string name;
    const std::pair<const char*, const char*> keys[] = {
        {"ETHERNET", "ethernet"},     {"IPOA", "ipoa"}, {"R1483", "r1483"},
        {"PPP_DEVICE", "ppp_device"}, {"WAN1", "wan1"}, {"WANIPOA1", "wanIPOA1"},
        {"WANDEVICE", "wandevice"}};
    for (const auto& [key, shown] : keys) {
      const std::size_t at = l.find(key);
      if (at == std::string::npos) continue;
      name = shown;
      if (std::string(key) == "R1483") l.erase(0, at + 5);
    }
    if (name.empty()) break;
    if (const std::size_t d = l.find_first_of("0123456789"); d != std::string::npos) l.erase(0, d);
    std::string p = l;
    for (const char* proto : {"TCP", "UDP"}) {
      const std::size_t at = l.find(proto);
      if (at == std::string::npos) continue;
      p = l.substr(0, at + 3);
      if (const std::size_t space = p.find(' '); space != std::string::npos) {
        p.erase(0, space);
        p.erase(0, p.find_first_not_of(' '));
      }
      l.erase(0, at + 3);
    }
    std::erase(l, '\r');
    l = l.substr(0, l.find('('));
    rows.push_back({name, p, l});
  }
  return rows;
}

using InboundTest = SimFixture;

TEST_F(InboundTest, RulesParseAsTheInboundDialogReadsThem) {
  router.running() = MultiplePvcRouterState();
  const auto client = LoggedIn();
  for (const char* line : {"nat inbound add wan1 21/tcp 192.168.1.5\r\n",
                           "nat inbound add ppp_device 0080/TCP 192.168.1.10\r\n",
                           "nat inbound add wanIPOA1 5060/udp 192.168.1.20\r\n",
                           "nat inbound add wandevice 443/tcp 192.168.1.30\r\n"}) {
    EXPECT_EQ(client->Exchange(line), std::string(line) + "> ");
  }
  const std::string reply = client->Exchange("nat inbound list\r\n");
  EXPECT_TRUE(reply.starts_with("nat inbound list\r\nNAT inbound list\r\n")) << reply;
  EXPECT_TRUE(reply.ends_with("\r\n> ")) << reply;
  EXPECT_EQ(ParseInbound(reply), (std::vector<Row>{{"wan1", "21/TCP", " 192.168.1.5"},
                                                   {"ppp_device", "80/TCP", " 192.168.1.10"},
                                                   {"wanIPOA1", "5060/UDP", " 192.168.1.20"},
                                                   {"wandevice", "443/TCP", " 192.168.1.30"}}));

  // Delete counts from 1, in the listed order.
  EXPECT_EQ(client->Exchange("nat inbound delete 2\r\n"), "nat inbound delete 2\r\n> ");
  EXPECT_EQ(ParseInbound(client->Exchange("nat inbound list\r\n")).at(1).interfaceName, "wanIPOA1");
  EXPECT_EQ(client->Exchange("nat inbound flush\r\n"), "nat inbound flush\r\n> ");
  const std::string empty = client->Exchange("nat inbound list\r\n");
  EXPECT_EQ(empty, "nat inbound list\r\nNAT inbound list\r\nNo inbound rules\r\n> ");
  EXPECT_TRUE(ParseInbound(empty).empty());
}

// The Inbound dialog's own add, delete and flush lines (its golden traces)
// on the demo router's PPPoE device.
TEST_F(InboundTest, TheDialogsTracedLinesAddDeleteAndFlush) {
  router.running() = MultiplePvcRouterState();
  const auto client = LoggedIn();
  client->Script(testing::PageActionLines("inbound_add"));
  EXPECT_EQ(ParseInbound(client->Exchange("nat inbound list\r\n")),
            (std::vector<Row>{{"ppp_device", "80/TCP", " 192.168.1.10"},
                              {"ppp_device", "5060/UDP", " 192.168.1.20"}}));
  client->Script(testing::PageActionLines("inbound_delete"));
  EXPECT_EQ(ParseInbound(client->Exchange("nat inbound list\r\n")),
            (std::vector<Row>{{"ppp_device", "5060/UDP", " 192.168.1.20"}}));
  client->Script(testing::PageActionLines("inbound_flush"));
  EXPECT_TRUE(ParseInbound(client->Exchange("nat inbound list\r\n")).empty());
}

TEST(InboundCommandTest, AddNeedsAnInterfaceTheRouterHas) {
  Commands commands(DemoRouterState());
  const std::string answer = commands.Run("nat inbound add wan1 21/tcp 192.168.1.5");
  EXPECT_EQ(answer, "ERROR: interface wan1 does not exist\r\n");
  EXPECT_NE(Upper(answer).find("DOES NOT EXIST"), std::string::npos);
  EXPECT_EQ(commands.state, DemoRouterState());
  // The saved configuration comes back whole, whatever interfaces it has.
  EXPECT_EQ(commands.Run("nat inbound add wan1 21/tcp 192.168.1.5", true), "");
  EXPECT_EQ(commands.state.nat.inbound.back().device, "wan1");
}

TEST(InboundCommandTest, MalformedRulesAndNumbersAreRefused) {
  const char* lines[] = {
      "nat inbound add ppp_device 80 192.168.1.10",
      "nat inbound add ppp_device 80/icmp 192.168.1.10",
      "nat inbound add ppp_device 0/tcp 192.168.1.10",
      "nat inbound add ppp_device 99999/tcp 192.168.1.10",
      "nat inbound add ppp_device 8x/tcp 192.168.1.10",
      "nat inbound add ppp_device 80/tcp 192.168.1",
      "nat inbound add ppp_device 80/tcp",
      "nat inbound add ppp_device 80/tcp 192.168.1.11",  // 80/tcp is forwarded already
      "nat inbound delete 0",
      "nat inbound delete 3",
      "nat inbound delete one",
      "nat inbound delete",
      "nat inbound list 1",
      "ip nat add",
      "ip nat delete a b",
      "ip nat on",
  };
  for (const char* line : lines) {
    Commands commands(DemoRouterState());
    const std::string output = commands.Run(line);
    EXPECT_TRUE(output.starts_with("ERROR: ") && output.ends_with("\r\n"))
        << line << ": " << output;
    EXPECT_EQ(commands.state, DemoRouterState()) << line;
  }
}

// The Line Configuration page looks for "nat add " and the device name.
TEST(NatCommandTest, NatListNamesEachDeviceOnce) {
  Commands commands;
  EXPECT_EQ(commands.Run("ip nat"), "nat add wandevice\r\n");
  EXPECT_EQ(commands.Run("ip nat add lan"), "");
  EXPECT_EQ(commands.Run("ip nat add lan"), "");
  EXPECT_EQ(commands.Run("ip nat delete wandevice"), "");
  EXPECT_EQ(commands.Run("ip nat delete wan8"), "");  // off already is no error
  EXPECT_EQ(commands.Run("ip nat"), "nat add lan\r\n");
  EXPECT_EQ(commands.Run("ip nat add wan1"), "ERROR: interface wan1 does not exist\r\n");
  commands.Run("ip nat flush");
  EXPECT_EQ(commands.Run("ip nat"), "NAT is off\r\n");
  // NAT goes with the devices.
  commands.Run("ip nat add wandevice");
  commands.Run("ip device flush");
  EXPECT_TRUE(commands.state.nat.devices.empty());
}

TEST(NatSaveTest, SavedLinesReplayToTheSameConfiguration) {
  CommandRegistry nat;
  AddNatFamily(nat);
  NatSettings stale;  // a rule whose interface has gone since
  stale.inbound = {{"wan1", "21", "tcp", "192.168.1.5"}};
  const struct {
    const char* name;
    NatSettings settings;
    std::vector<std::string> lines;
  } cases[] = {
      {"factory", DefaultRouterState().nat, {}},
      {"none", {}, {"ip nat flush"}},
      {"demo",
       DemoRouterState().nat,
       {"ip nat flush", "ip nat add ppp_device", "nat inbound flush",
        "nat inbound add ppp_device 80/tcp 192.168.1.10",
        "nat inbound add ppp_device 5060/udp 192.168.1.20"}},
      {"stale rule",
       stale,
       {"ip nat flush", "nat inbound flush", "nat inbound add wan1 21/tcp 192.168.1.5"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RouterState state = DefaultRouterState();
    state.nat = c.settings;
    const std::vector<std::string> lines = nat.SaveLines(state);
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(testing::Replay(lines), state);
  }
}

}  // namespace
}  // namespace quorvik::sim
