// The DHCP server and DNS relay family: the lines the DHCP page sends build
// the listing of the fixture files the page's parser reads; malformed lines
// are refused; the saved lines rebuild the configuration.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/testing/console_traces.h"
#include "sim/testing/round_trip.h"
#include "sim/testing/sim_fixture.h"

namespace quorvik::sim {
namespace {

using testing::Client;
using testing::ListingFixture;
using testing::SimFixture;

constexpr char kListing[] = "dhcpserver config\r\n";

// The lines the DHCP page's Apply sends for the "full" fixture's values
// (the DNS relay off).
std::vector<std::string> FullBlock() {
  return testing::PageActionLines("dhcp_apply_full");
}

struct DhcpFamilyTest : SimFixture {
  void SetUp() override { client = LoggedIn(); }
  std::string Ask(const std::string& line) { return client->Exchange(line); }
  void Send(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
      const std::string reply = Ask(line);
      EXPECT_EQ(reply.find("ERROR"), std::string::npos) << line << reply;
    }
  }
  std::unique_ptr<Client> client;
};

TEST_F(DhcpFamilyTest, TheFactoryRouterHasNoSubnetAndNoStaticRelay) {
  EXPECT_EQ(Ask(kListing), ListingFixture("dhcpserver_config", "no_subnet"));
  EXPECT_EQ(Ask("dnsrelay status\r\n"), ListingFixture("dnsrelay_status", "discovery"));
}

TEST_F(DhcpFamilyTest, ThePagesLinesGiveTheFixtureListings) {
  Send(FullBlock());
  EXPECT_EQ(Ask(kListing), ListingFixture("dhcpserver_config", "full"));

  Send({"dhcpserver config flush\r\n", "dhcpserver config add allow unknown-clients;\r\n",
        "dhcpserver config add subnet 10.8.0.0 netmask 255.255.0.0\r\n",
        "dhcpserver config add {\r\n", "dhcpserver config add range 10.8.1.1 10.8.1.50;\r\n",
        "dhcpserver config add option subnet-mask 255.255.0.0;\r\n",
        "dhcpserver config add option domain-name-servers 10.8.0.53;\r\n",
        "dhcpserver config add }\r\n", "dhcpserver config confirm\r\n", "dhcpserver reset\r\n"});
  EXPECT_EQ(Ask(kListing), ListingFixture("dhcpserver_config", "one_dns_no_gateway"));

  // Remove DHCP's lines.
  Send(testing::PageActionLines("dhcp_remove"));
  EXPECT_EQ(Ask(kListing), ListingFixture("dhcpserver_config", "no_subnet"));
  EXPECT_TRUE(router.running().dhcp.lines.empty());
}

TEST_F(DhcpFamilyTest, LinesCountOnlyOnceConfirmed) {
  Send(FullBlock());
  const std::vector<std::string> before = router.running().dhcp.lines;
  Send({"dhcpserver config flush\r\n", "dhcpserver config add allow unknown-clients;\r\n",
        "dhcpserver config add subnet 10.0.0.0 netmask 255.0.0.0\r\n"});
  EXPECT_EQ(router.running().dhcp.lines, before);
  EXPECT_EQ(Ask(kListing), ListingFixture("dhcpserver_config", "full"));
  // A block without its braces is not confirmed.
  const std::string refused = Ask("dhcpserver config confirm\r\n");
  EXPECT_NE(refused.find("\r\nERROR: "), std::string::npos) << refused;
  EXPECT_EQ(router.running().dhcp.lines, before);
}

TEST_F(DhcpFamilyTest, MalformedLinesGetAnErrorLineAndChangeNothing) {
  Send(FullBlock());
  const RouterState before = router.running();
  for (const char* line : {
           "dhcpserver config add\r\n",
           "dhcpserver config add subnet 192.168.1.0\r\n",
           "dhcpserver config add subnet 192.168.1 netmask 255.255.255.0\r\n",
           "dhcpserver config add range 192.168.1.10 192.168.1.100\r\n",
           "dhcpserver config add range 192.168.1.10 192.168.1.300;\r\n",
           "dhcpserver config add option routers ;\r\n",
           "dhcpserver config add option domain-name-servers 1.2.3.4,;\r\n",
           "dhcpserver config add max-lease-time 99999999999;\r\n",
           "dhcpserver config add max-lease-time -1;\r\n",
           "dhcpserver config add option ntp-servers 1.2.3.4;\r\n",
           "dhcpserver config bogus\r\n",
           "dnsrelay server\r\n",
           "dnsrelay server banana\r\n",
           "dnsrelay server 10.0.0.1 10.0.0.2\r\n",
       }) {
    const std::string reply = Ask(line);
    EXPECT_NE(reply.find("\r\nERROR: "), std::string::npos) << line << reply;
  }
  // Nothing refused was collected or changed.
  EXPECT_EQ(router.running(), before);
}

TEST_F(DhcpFamilyTest, RelayStatusWithAndWithoutAStaticServer) {
  const std::string status = "dnsrelay status\r\n";
  EXPECT_EQ(Ask("dnsrelay server 10.0.0.1\r\n").find("ERROR"), std::string::npos);
  EXPECT_EQ(Ask(status), ListingFixture("dnsrelay_status", "static"));
  EXPECT_EQ(testing::WordOf(Ask(status), "DNS server address", 5), "10.0.0.1");
  EXPECT_EQ(Ask("dnsrelay config reset\r\n").find("ERROR"), std::string::npos);
  EXPECT_EQ(Ask(status), ListingFixture("dnsrelay_status", "discovery"));
  EXPECT_EQ(router.running().dnsRelay.server, "");
}

TEST(DhcpFamilySave, SavedLinesRebuildTheConfigurationInAFixedOrder) {
  RouterState full = DefaultRouterState();
  full.dhcp.lines = {"allow unknown-clients;",   "subnet 10.0.0.0 netmask 255.0.0.0", "{",
                     "range 10.0.0.2 10.0.0.9;", "option subnet-mask 255.0.0.0;",     "}"};
  full.dnsRelay.server = "10.0.0.53";
  RouterState relayOnly = DefaultRouterState();
  relayOnly.dnsRelay.server = "10.0.0.1";
  RouterState serverOnly = full;
  serverOnly.dnsRelay.server.clear();
  for (const RouterState& state : {DefaultRouterState(), full, relayOnly, serverOnly}) {
    EXPECT_EQ(testing::Replayed(testing::SavedLines(state)), state);
  }

  std::vector<std::string> dhcpLines;
  for (const std::string& line : testing::SavedLines(full)) {
    if (line.starts_with("dhcpserver") || line.starts_with("dnsrelay")) dhcpLines.push_back(line);
  }
  EXPECT_EQ(dhcpLines, (std::vector<std::string>{
                           "dhcpserver config flush",
                           "dhcpserver config add allow unknown-clients;",
                           "dhcpserver config add subnet 10.0.0.0 netmask 255.0.0.0",
                           "dhcpserver config add {",
                           "dhcpserver config add range 10.0.0.2 10.0.0.9;",
                           "dhcpserver config add option subnet-mask 255.0.0.0;",
                           "dhcpserver config add }",
                           "dhcpserver config confirm",
                           "dnsrelay config reset",
                           "dnsrelay server 10.0.0.53",
                       }));
}

}  // namespace
}  // namespace quorvik::sim
