// What the router answers to lines it cannot take: every family's refusals
// begin with "ERROR", typed at the prompt or queued with "batch add"; a
// queued line that no longer fits when the batch is executed fails the
// batch; a line too long is refused whole; the refuse fault refuses any
// line by its start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/router_setups.h"
#include "sim/session.h"
#include "sim/testing/sim_fixture.h"

namespace quorvik::sim {
namespace {

using testing::Client;

// A router on the demo set-up (devices, routes, inbound rules and
// communities to collide with).
struct DemoRouter {
  explicit DemoRouter(SimOptions options = {})
      : router(std::move(options), clock, DemoRouterState()), network(router, clock) {}

  std::unique_ptr<Client> LoggedIn() {
    auto client = std::make_unique<Client>(network);
    EXPECT_TRUE(client->Connect());
    client->Login();
    return client;
  }

  VirtualClock clock{1000};
  SimRouter router;
  SimNetwork network;
};

struct RefusalFixture : ::testing::Test, DemoRouter {
  explicit RefusalFixture(SimOptions options = {}) : DemoRouter(std::move(options)) {}
};

// The lines of the reply after its echo (the prompt ends no line).
std::vector<std::string> Answer(const std::string& reply) {
  std::vector<std::string> lines;
  std::size_t pos = reply.find('\n');
  while (pos != std::string::npos) {
    const std::size_t end = reply.find('\n', pos + 1);
    if (end == std::string::npos) break;
    std::string line = reply.substr(pos + 1, end - pos - 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    pos = end;
  }
  return lines;
}

bool Refused(const std::string& reply) {
  const std::vector<std::string> lines = Answer(reply);
  return !lines.empty() && lines.front().starts_with("ERROR");
}

struct RefusedLine {
  std::vector<std::string> before;  // taken first, to set the scene
  std::string line;
};

const RefusedLine kRefusedLines[] = {
    // system
    {{}, "frobnicate the router"},
    {{}, "version now"},
    {{}, "config save all"},
    {{}, "restart now"},
    {{}, "@close later"},
    {{}, "batch delay"},
    {{}, "batch delay five"},
    {{}, "batch delay 3601"},
    {{}, "batch list all"},
    {{}, "batch flush all"},
    // line
    {{}, "bsp mode now"},
    {{}, "bsp channel 1"},
    {{}, "bsp line 1"},
    {{}, "bun list channels all"},
    {{}, "bsp multi 1"},
    {{}, "bsp gdmt 1"},
    {{}, "bsp glite 1"},
    {{}, "bsp ansi 1"},
    {{}, "bsp down now"},
    {{}, "bsp up now"},
    // WAN
    {{}, "ip device all"},
    {{}, "ip device add wan1 ether"},
    {{}, "ip device add wan1 token //edd"},
    {{}, "ip device add wan1 ether //nowhere"},
    {{}, "ip device add wan1 ether //ppp/DEVICE=17"},
    {{}, "ip device add wan1 ether //edd 300.1.1.1"},
    {{}, "ip device add wan1 ether //edd 10.0.0.1 mtu 10"},
    {{}, "ip device add lan ether //edd 10.0.0.1"},
    {{}, "ip device flush all"},
    {{}, "ip subnet all"},
    {{}, "ip subnet add wan1.home . 10.0.0.1 255.255.255.0"},
    {{}, "ip subnet add lan.home . 192.168.1.1 ff:ff:ff:0"},
    {{}, "ip subnet flush all"},
    {{}, "bridge device all"},
    {{}, "bridge device add eth0"},
    {{}, "bridge device add //bun/port=atm/rfc1483=1/mode=llcbridged/vpci=300.35"},
    {{"bridge device add edd"}, "bridge device add edd"},
    {{}, "bridge device flush all"},
    {{}, "ip ipatm pvc all"},
    {{}, "ip ipatm pvc add wanIPOA1 atm 300/35"},
    {{}, "ip ipatm pvc add wanIPOA1 atm 8/65536"},
    {{}, "ip ipatm pvc add wanIPOA1 atm 8/35 remoteip 10.0.0"},
    {{"ip ipatm pvc add wanIPOA1 atm 8/35"}, "ip ipatm pvc add wanIPOA2 atm 8/35"},
    {{}, "ip ipatm pvc flush all"},
    {{}, "ip rip accept all"},
    {{}, "ip rip accept nowhere none"},
    {{}, "ip rip send all sometimes"},
    {{}, "ip relay some"},
    {{}, "ip ping 10.0.0"},
    // PPP and PPTP
    {{}, "ppp 17 enable"},
    {{}, "ppp 1 pvc 300 35 ip"},
    {{}, "ppp 1 pppoe 8 65536"},
    {{}, "ppp 1 pvc 8 35 ip now"},
    {{}, "ppp 1 welogin user"},
    {{}, "ppp 1 interface first"},
    {{}, "ppp 1 tunnel 17"},
    {{}, "ppp 1 llc 2"},
    {{}, "ppp 1 echo every 3601"},
    {{}, "ppp 1 gateway remote"},
    {{}, "ppp 1 frobnicate"},
    {{}, "ppp interface 1 localip 10.0.0"},
    {{}, "ppp config all"},
    {{}, "fm cat"},
    {{}, "fm cat initdhcp"},
    {{}, "config reset ppp all"},
    {{}, "pptp list all"},
    {{}, "pptp bind 10.0.0"},
    {{}, "pptp 1 create"},
    {{}, "pptp 17 delete"},
    {{"pptp 1 create listen"}, "pptp 1 create listen"},
    // NAT
    {{}, "ip nat all"},
    {{}, "ip nat add"},
    {{}, "ip nat add wan9"},
    {{}, "ip nat delete"},
    {{}, "ip nat flush all"},
    {{}, "nat inbound list all"},
    {{}, "nat inbound add ppp_device 80 192.168.1.5"},
    {{}, "nat inbound add ppp_device 80/icmp 192.168.1.5"},
    {{}, "nat inbound add ppp_device 65536/tcp 192.168.1.5"},
    {{}, "nat inbound add ppp_device 81/tcp 192.168.1"},
    {{}, "nat inbound add wan9 81/tcp 192.168.1.5"},
    {{}, "nat inbound add ppp_device 80/tcp 192.168.1.5"},
    {{}, "nat inbound delete 3"},
    {{}, "nat inbound delete first"},
    {{}, "nat inbound flush all"},
    // routes
    {{}, "ip route all"},
    {{}, "ip route add branch 10.2.0.0 192.168.1.253"},
    {{}, "ip route add branch 10.2.0.0 192.168.1.253 255.255.0.0"},
    {{}, "ip route add branch 10.2.0.0 192.168.1.253 ff:ff:0:0 65536"},
    {{}, "ip route add branch 10.2.0.0 192.168.1.253 ff:ff:0:0 1 1000000000"},
    {{}, "ip route add office 10.2.0.0 192.168.1.253 ff:ff:0:0"},
    {{}, "ip route delete"},
    {{}, "ip route flush all"},
    // DHCP server and DNS relay
    {{}, "dhcpserver config all"},
    {{}, "dhcpserver config add range 192.168.1.100 192.168.1.199"},
    {{}, "dhcpserver config add option routers 300.1.1.1;"},
    {{}, "dhcpserver config flush all"},
    {{"dhcpserver config flush", "dhcpserver config add {"}, "dhcpserver config confirm"},
    {{}, "dhcpserver config confirm now"},
    {{}, "dhcpserver reset now"},
    {{}, "dnsrelay status all"},
    {{}, "dnsrelay server"},
    {{}, "dnsrelay server 10.0.0"},
    {{}, "dnsrelay config reset all"},
    // SNMP
    {{}, "snmp access list all"},
    {{}, "ip snmp access read"},
    {{}, "ip snmp access read a>b"},
    {{}, "ip snmp access write abcdefghijklmnopqrstuvwx"},
    {{}, "ip snmp access read public 192.168.1"},
    {{}, "ip snmp access delete private"},
    {{}, "ip snmp access flush all"},
};

TEST(EveryRefusal, TypedAtThePromptBeginsWithErrorAndChangesNothing) {
  for (const RefusedLine& c : kRefusedLines) {
    SCOPED_TRACE(c.line);
    DemoRouter demo;
    const auto client = demo.LoggedIn();
    for (const std::string& before : c.before) {
      ASSERT_FALSE(Refused(client->Exchange(before + "\r\n"))) << before;
    }
    const RouterState state = demo.router.running();
    const std::string reply = client->Exchange(c.line + "\r\n");
    EXPECT_TRUE(Refused(reply)) << reply;
    EXPECT_EQ(demo.router.running(), state);
  }
}

TEST(EveryRefusal, QueuedIsRefusedAtBatchAddAndNeverQueued) {
  for (const RefusedLine& c : kRefusedLines) {
    SCOPED_TRACE(c.line);
    DemoRouter demo;
    const auto client = demo.LoggedIn();
    for (const std::string& before : c.before) {
      ASSERT_FALSE(Refused(client->Exchange("batch add " + before + "\r\n"))) << before;
    }
    const std::string reply = client->Exchange("batch add " + c.line + "\r\n");
    EXPECT_TRUE(Refused(reply)) << reply;
    EXPECT_EQ(Answer(client->Exchange("batch list\r\n")).size(),
              std::max<std::size_t>(c.before.size(), 1));
  }
}

TEST_F(RefusalFixture, AQueuedLineTheRouterCanNoLongerTakeFailsTheWholeBatchAtExecute) {
  const auto client = LoggedIn();
  for (const char* line : {"batch add bsp gdmt\r\n", "batch add ip nat add ppp_device\r\n",
                           "batch add ip route add branch 10.2.0.0 192.168.1.253 ff:ff:0:0\r\n",
                           "batch add nat inbound delete 2\r\n"}) {
    ASSERT_EQ(Answer(client->Exchange(line)), std::vector<std::string>{}) << line;
  }
  // Sent outside the batch, these run first: the queued NAT line's device
  // and the second inbound rule are gone when the batch would run.
  client->Exchange("ip device flush\r\n");
  client->Exchange("nat inbound delete 2\r\n");
  const RouterState before = router.running();

  EXPECT_EQ(client->Exchange("batch execute\r\n"),
            "batch execute\r\n"
            "ERROR: batch line 2 'ip nat add ppp_device': interface ppp_device does not exist\r\n"
            "ERROR: batch line 4 'nat inbound delete 2': no inbound rule 2\r\n"
            "ERROR: batch failed\r\n> ");
  clock.SleepMs(10000);
  EXPECT_EQ(router.running(), before);
  EXPECT_EQ(Answer(client->Exchange("batch list\r\n")).front(), "The batch queue is empty");
}

TEST_F(RefusalFixture, QueuedLinesAreTriedOnTheConfigurationTheQueueLeaves) {
  const auto client = LoggedIn();
  // Each line needs what the one before it queued, or undoes it.
  for (const char* line :
       {"batch add ip device flush\r\n", "batch add ip device add wan1 ether //edd 10.0.0.2\r\n",
        "batch add ip nat add wan1\r\n"}) {
    ASSERT_EQ(Answer(client->Exchange(line)), std::vector<std::string>{}) << line;
  }
  EXPECT_TRUE(Refused(client->Exchange("batch add ip nat add ppp_device\r\n")));
  EXPECT_TRUE(Refused(client->Exchange("batch add ip device add wan1 ether //edd 10.0.0.3\r\n")));
  EXPECT_EQ(client->Exchange("batch execute\r\n"), "batch execute\r\n> ");
  EXPECT_EQ(router.running().nat.devices, std::vector<std::string>{"wan1"});
}

TEST_F(RefusalFixture, ALineTooLongIsRefusedWholeHoweverItArrives) {
  // Spaces, so that any part of it run as a line would be "bsp gdmt".
  const std::string line = std::string(SimSession::kMaxLineBytes, ' ') + "bsp gdmt\r\n";
  for (const std::size_t piece : {line.size(), std::size_t{1000}}) {
    SCOPED_TRACE(piece);
    const auto client = LoggedIn();
    for (std::size_t at = 0; at < line.size(); at += piece) {
      client->connection().Send(std::string_view(line).substr(at, piece));
    }
    EXPECT_EQ(client->ReadUntil("> "), "\r\nERROR: line too long\r\n> ");
    EXPECT_EQ(router.running().adsl.mode, AdslMode::kMulti);
    EXPECT_EQ(client->Exchange("bsp glite\r\n"), "bsp glite\r\nADSL mode set to glite\r\n> ");
    client->Exchange("bsp multi\r\n");
  }
  // One byte less is a line.
  const auto client = LoggedIn();
  const std::string longest = std::string(SimSession::kMaxLineBytes - 10, ' ') + "bsp gdmt\r\n";
  EXPECT_EQ(Answer(client->Exchange(longest)), std::vector<std::string>{"ADSL mode set to gdmt"});
}

struct RefuseFaultTest : RefusalFixture {
  static SimOptions Options() {
    SimOptions options;
    EXPECT_TRUE(AddFault("refuse=batch add ppp", options));
    return options;
  }
  RefuseFaultTest() : RefusalFixture(Options()) {}
};

TEST_F(RefuseFaultTest, LinesStartingWithTheGivenTextAreRefusedAndNotRun) {
  const auto client = LoggedIn();
  EXPECT_EQ(client->Exchange("batch add ppp 1 enable\r\n"),
            "batch add ppp 1 enable\r\nERROR: refused\r\n> ");
  EXPECT_EQ(client->Exchange("batch add  ppp 1 enable\r\n"), "batch add  ppp 1 enable\r\n> ");
  EXPECT_EQ(client->Exchange("batch list\r\n"), "batch list\r\n1: ppp 1 enable\r\n> ");
  // Another prefix, added while the router runs.
  router.options().Refuse("version");
  EXPECT_EQ(client->Exchange("version\r\n"), "version\r\nERROR: refused\r\n> ");
}

TEST(AddFault, TakesANameOrARefusedPrefix) {
  const struct {
    const char* spec;
    bool ok;
  } cases[] = {
      {"split", true},   {"refuse=batch add ppp", true}, {"refuse=x", true},   {"refuse=", false},
      {"refuse", false}, {"refuse=a\tb", false},         {"sometimes", false}, {"", false}};
  for (const auto& c : cases) {
    SimOptions options;
    EXPECT_EQ(AddFault(c.spec, options), c.ok) << c.spec;
    if (!c.ok) {
      EXPECT_TRUE(options.faults.empty()) << c.spec;
    }
  }
  SimOptions options;
  AddFault("refuse=batch add ppp", options);
  EXPECT_TRUE(options.Refuses("batch add ppp 1 enable"));
  EXPECT_FALSE(options.Refuses("batch add pptp 1 delete"));
}

}  // namespace
}  // namespace quorvik::sim
