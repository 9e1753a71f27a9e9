// The DHCP page's listings, read from the fixture listings and from texts
// that probe the keys, words and ";" removals.
#include "lan/dhcp_listing.h"

#include <gtest/gtest.h>

#include <limits>

#include "lan/testing/lan_listings.h"

namespace quorvik {
namespace {

using testing::LanReply;

std::string DhcpReply(const std::string& name) {
  return LanReply("dhcpserver_config", name);
}

TEST(DhcpListing, FixtureListingsGiveThePagesValues) {
  struct Case {
    const char* name;
    DhcpServerListing expected;
  };
  const Case cases[] = {
      {"full",
       {1, "192.168.1.0", "255.255.255.0", "192.168.1.10", "192.168.1.100", "192.168.1.1",
        "10.0.0.1", "10.0.0.2", "0.500000"}},
      {"one_dns_no_gateway",
       {1, "10.8.0.0", "255.255.0.0", "10.8.1.1", "10.8.1.50", "", "10.8.0.53", "", ""}},
      {"no_subnet", {0, "", "", "", "", "", "", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DhcpServerListing got = ParseDhcpServerConfig(DhcpReply(c.name));
    const DhcpServerListing& want = c.expected;
    EXPECT_EQ(got.dhcpEnabled, want.dhcpEnabled);
    EXPECT_EQ(got.networkId, want.networkId);
    EXPECT_EQ(got.subnetMask, want.subnetMask);
    EXPECT_EQ(got.rangeStart, want.rangeStart);
    EXPECT_EQ(got.rangeEnd, want.rangeEnd);
    EXPECT_EQ(got.gateway, want.gateway);
    EXPECT_EQ(got.primaryDns, want.primaryDns);
    EXPECT_EQ(got.secondaryDns, want.secondaryDns);
    EXPECT_EQ(got.lease, want.lease);
  }
}

TEST(DhcpListing, EachValueComesFromTheFirstCompleteLineWithItsKey) {
  const std::string reply =
      "dhcpserver config\r\n"
      "subnet 10.0.0.0  netmask 255.0.0.0\r\n"
      "subnet 11.0.0.0 netmask 255.255.0.0\r\n"
      "range 10.0.0.5 10.0.0.9;;\r\n"
      "range 11.0.0.5 11.0.0.9;\r\n"
      "option routers 10.0.0.1;\r\n"
      "option domain-name-servers 10.0.0.53,;\r\n"
      "> max-lease-time 86400;";
  const DhcpServerListing s = ParseDhcpServerConfig(reply);
  EXPECT_EQ(s.dhcpEnabled, 1);
  // A run of spaces is one separator.
  EXPECT_EQ(s.networkId, "10.0.0.0");
  EXPECT_EQ(s.subnetMask, "255.0.0.0");
  EXPECT_EQ(s.rangeStart, "10.0.0.5");
  EXPECT_EQ(s.rangeEnd, "10.0.0.9");
  EXPECT_EQ(s.gateway, "10.0.0.1");
  EXPECT_EQ(s.primaryDns, "10.0.0.53");
  EXPECT_EQ(s.secondaryDns, "");
  // The key on the unterminated prompt line is not a line.
  EXPECT_EQ(s.lease, "");
}

TEST(DhcpListing, LeaseWordsInDays) {
  struct Case {
    const char* word;
    int seconds;
    const char* days;
  };
  const Case cases[] = {
      {"86400", 86400, "1.000000"},
      {"43200", 43200, "0.500000"},
      {"3600", 3600, "0.041667"},
      {"864000x", 864000, "10.000000"},
      {"", 0, "0.000000"},
      {"abc", 0, "0.000000"},
      {"-5", 0, "0.000000"},
      // Seconds that do not fit 32 bits are held at the largest.
      {"99999999999999999999", std::numeric_limits<int>::max(), "24855.134766"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(LeaseSecondsOf(c.word), c.seconds);
    EXPECT_EQ(LeaseDaysText(c.seconds), c.days);
  }
  EXPECT_EQ(ParseDhcpServerConfig("max-lease-time 43200;\r\n").lease, "0.500000");
}

TEST(DhcpListing, RelayStatusSaysWhetherAStaticServerIsSet) {
  struct Case {
    const char* name;
    std::string reply;
    int enabled;
    const char* server;
  };
  const Case cases[] = {
      {"static", LanReply("dnsrelay_status", "static"), 1, "10.0.0.1"},
      {"discovery", LanReply("dnsrelay_status", "discovery"), 0, ""},
      // A failed exchange: no "discovery incomplete", so the relay counts as on.
      {"empty reply", "", 1, ""},
      {"on, no address line", "dnsrelay status\r\nDNS relay on\r\n> ", 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DnsRelayListing relay = ParseDnsRelayStatus(c.reply);
    EXPECT_EQ(relay.relayEnabled, c.enabled);
    EXPECT_EQ(relay.server, c.server);
  }
}

TEST(DhcpListing, PageReadingTakesThePrimaryDnsFromTheRelayWhenItIsOn) {
  const std::string dhcp = DhcpReply("full");
  const std::string staticRelay = LanReply("dnsrelay_status", "static");
  const std::string discovery = LanReply("dnsrelay_status", "discovery");
  const std::string pppDiscovers = LanReply("ppp_config", "primary_dns");
  const std::string pppStatic = LanReply("ppp_config", "static_dns");

  DhcpPageReading r = ReadDhcpPage(pppStatic, dhcp, staticRelay);
  EXPECT_EQ(r.relayEnabled, 1);
  EXPECT_EQ(r.server.primaryDns, "10.0.0.1");
  EXPECT_EQ(r.server.secondaryDns, "10.0.0.2");
  EXPECT_EQ(r.pppDiscoversDns, 0);

  r = ReadDhcpPage(pppDiscovers, DhcpReply("one_dns_no_gateway"), discovery);
  EXPECT_EQ(r.relayEnabled, 0);
  EXPECT_EQ(r.server.primaryDns, "10.8.0.53");
  EXPECT_EQ(r.pppDiscoversDns, 1);

  // A relay that is on but names no server empties the DHCP's primary.
  r = ReadDhcpPage("", dhcp, "");
  EXPECT_EQ(r.relayEnabled, 1);
  EXPECT_EQ(r.server.primaryDns, "");
  EXPECT_EQ(r.server.secondaryDns, "10.0.0.2");
}

}  // namespace
}  // namespace quorvik
