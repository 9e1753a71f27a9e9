#include "lan/inbound_listing.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/testing/listing_file.h"

namespace quorvik {
namespace {}  // namespace

void PrintTo(const InboundRule& rule, std::ostream* out) {
  *out << '{' << rule.interfaceName << ", " << rule.portProto << ", " << rule.hostAddress << '}';
}

namespace {

std::string Fixture(const std::string& name) {
  return testing::ListingFile("nat_inbound_list", name);
}

struct ParseCase {
  const char* name;
  std::string text;
  std::vector<InboundRule> rules;
};

TEST(InboundListingTest, ParsesEntryLines) {
  const ParseCase cases[] = {
      {"the collected text: echo, rule, prompt",
       "nat inbound list\r\n 1 ppp_device 80/tcp 192.168.1.2\r\n> ",
       {{"ppp_device", "80/TCP", " 192.168.1.2"}}},
      {"an entry with no line end after it is not shown",
       "NAT INBOUND LIST\r\n1 wan1 21/tcp 192.168.1.5\r\n2 wan1 22/tcp 192.168.1.6",
       {{"wan1", "21/TCP", " 192.168.1.5"}}},
      {"no digit at all", "NAT INBOUND LIST\r\nNONE\r\n> ", {}},
      {"the empty text", "", {}},
      {"every CR leaves the address, wherever it stands",
       "1 wan1 21/tcp 10.0.\r0.1\r\r\n",
       {{"wan1", "21/TCP", " 10.0.0.1"}}},
      {"a TCP before the first digit is not the protocol",
       "1 ppp_device tcpmux 53/udp 10.0.0.2\r\n",
       {{"ppp_device", "53/UDP", " 10.0.0.2"}}},
      {"the port runs from the first digit after the number",
       "1 wandevice port 8080/tcp 10.0.0.3\n",
       {{"wandevice", "8080/TCP", " 10.0.0.3"}}},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParseInboundList(c.text), c.rules);
  }
}

TEST(InboundListingTest, ParsesTheFixtureListings) {
  const ParseCase cases[] = {
      {"edge_wan1_port",
       "",
       {{"wan1", "21/TCP", "   192.168.1.5"}, {"wan1", "80/TCP", "   192.168.1.6"}}},
      {"edge_interface_keys",
       "",
       {{"ethernet", "23/TCP", "   192.168.1.10"},
        {"ipoa", "24/UDP", "   192.168.1.11"},
        {"r1483", "25/TCP", "   192.168.1.12"},
        {"ppp_device", "26/UDP", "   192.168.1.13"},
        {"wanIPOA1", "27/TCP", "   192.168.1.14"},
        {"wandevice", "28/UDP", "   192.168.1.15"},
        {"wan1", "29/TCP", "   192.168.1.16"},
        // PPP_DEVICE stood before R1483, which drops it.
        {"r1483", "30/UDP", " 192.168.1.17"}}},
      {"edge_unknown_interface",
       "",
       {{"ppp_device", "80/TCP", "   192.168.1.2"},
        {"eth0", "443/TCP", "  192.168.1.3"},
        {"ppp_device", "8080/TCP", " 192.168.1.4"}}},
      {"edge_paren_after_host",
       "",
       {{"ppp_device", "53/UDP", "   192.168.1.20 "}, {"ppp_device", "5060/UDP", " 192.168.1.21"}}},
      {"edge_rule_numbers_from_ten",
       "",
       {{"ppp_device", "80/TCP", "   192.168.1.9"},
        {"wan1", "21/TCP", "   192.168.1.10"},
        {"ppp_device", "22/UDP", "   192.168.1.11"}}},
      {"edge_no_rules", "", {}},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParseInboundList(Fixture(c.name)), c.rules);
  }
}

// A rule on any interface the console's set-ups create is read as a rule
// on that interface, and the rules after it are read too.
TEST(InboundListingTest, ReadsARuleOnEveryInterfaceTheConsoleCreates) {
  std::vector<std::string> names;
  for (int n = 1; n <= 8; ++n) names.push_back("wan" + std::to_string(n));
  for (int n = 1; n <= 8; ++n) names.push_back("wanIPOA" + std::to_string(n));
  for (const char* name : {"wandevice", "ppp_device", "pppoe_device", "bridge"}) {
    names.push_back(name);
  }
  std::vector<InboundRule> expected;
  int port = 8000;
  for (const std::string& name : names) {
    ++port;
    expected.push_back({name, std::to_string(port) + (port % 2 == 0 ? "/TCP" : "/UDP"),
                        " 192.168.1." + std::to_string(port - 7990)});
  }
  EXPECT_EQ(ParseInboundList(Fixture("console_interfaces")), expected);
}

// A rule on an interface the console does not create is shown with the
// interface as the router lists it (letter case kept), and the rules after
// it are read too, so that row i stays the router's rule i + 1. Only a line
// with no port word after a name is not a rule.
TEST(InboundListingTest, ShowsARuleOnAnUnknownInterfaceAsListed) {
  const ParseCase cases[] = {
      {"an unknown interface listed first",
       "nat inbound list\r\nNAT Inbound List\r\n  1  eth1  22/tcp  192.168.1.7\r\n"
       "  2  ppp_device  80/tcp  192.168.1.2\r\n> ",
       {{"eth1", "22/TCP", "  192.168.1.7"}, {"ppp_device", "80/TCP", "  192.168.1.2"}}},
      {"the simulated router's layout, in the router's letter case",
       "Rule 1: Eth1.5 5060/udp 10.0.0.9\r\nRule 2: wan1 21/tcp 10.0.0.5\r\n",
       {{"Eth1.5", "5060/UDP", " 10.0.0.9"}, {"wan1", "21/TCP", " 10.0.0.5"}}},
      {"a digit in the name is not the port",
       "1 lan2 8080/TCP 10.0.0.3 (static)\r\n",
       {{"lan2", "8080/TCP", " 10.0.0.3 "}}},
      {"no name before the port word ends the list",
       "1 80/tcp 10.0.0.1\r\n2 wan1 21/tcp 10.0.0.5\r\n",
       {}},
      {"a line with no port word ends the list",
       "1 wan1 21/tcp 10.0.0.5\r\n2 rules shown\r\n3 wan1 22/tcp 10.0.0.6\r\n",
       {{"wan1", "21/TCP", " 10.0.0.5"}}},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParseInboundList(c.text), c.rules);
  }
}

TEST(InboundListingTest, ReadsTenThousandRulesInOrder) {
  const char* const names[] = {"wandevice", "wan1", "wanIPOA1", "ppp_device"};
  std::string text = "nat inbound list\r\nNAT Inbound List\r\n";
  std::vector<InboundRule> expected;
  for (int n = 1; n <= 10000; ++n) {
    const std::string name = names[n % 4];
    const std::string port = std::to_string(1000 + n);
    const std::string host = "10.0." + std::to_string(n / 256) + "." + std::to_string(n % 256);
    const bool udp = n % 3 == 0;
    text += std::to_string(n) + "  " + name + "  " + port + (udp ? "/udp" : "/tcp") + "  " + host +
            "\r\n";
    expected.push_back({name, port + (udp ? "/UDP" : "/TCP"), "  " + host});
  }
  text += "> ";
  const std::vector<InboundRule> rules = ParseInboundList(text);
  ASSERT_EQ(rules.size(), expected.size());
  EXPECT_EQ(rules, expected);
}

TEST(InboundListingTest, RowsHoldTheThreeColumns) {
  EXPECT_EQ(InboundRows({{"wan1", "21/TCP", " 10.0.0.1"}}),
            (std::vector<std::vector<std::string>>{{"wan1", "21/TCP", " 10.0.0.1"}}));
}

TEST(InboundListingTest, InterfaceNamesByEncapsulation) {
  EXPECT_EQ(InboundInterfaceName(0), "wandevice");
  EXPECT_EQ(InboundInterfaceName(1), "wan1");
  EXPECT_EQ(InboundInterfaceName(2), "wanIPOA1");
  EXPECT_EQ(InboundInterfaceName(3), "ppp_device");
  EXPECT_EQ(InboundInterfaceName(4), "ppp_device");
  EXPECT_EQ(InboundInterfaceName(5), std::nullopt);
  EXPECT_EQ(InboundInterfaceName(-1), std::nullopt);
}

}  // namespace
}  // namespace quorvik
