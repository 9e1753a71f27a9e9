// The DHCP page against a scripted router answering with the fixture
// listings: the first showing, the click rules, Apply and Remove DHCP with
// their lines, steps and pauses, and what they say when the router does not
// take a line.
#include "lan/dhcp_page.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

#include "channel/testing/fake_connection.h"
#include "dialogs/testing/page_rig.h"
#include "lan/testing/lan_listings.h"

namespace quorvik {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::Listing;

constexpr char kPpp[] = "ppp config\r\n";
constexpr char kDhcp[] = "dhcpserver config\r\n";
constexpr char kRelay[] = "dnsrelay status\r\n";
constexpr char kReset[] = "dnsrelay config reset\r\n";

class DhcpPageTest : public testing::RepliesRouterTest {
 public:
  void Answer(const char* ppp, const char* dhcp, const char* relay) {
    replies[kPpp] = Listing("ppp_config", ppp);
    replies[kDhcp] = Listing("dhcpserver_config", dhcp);
    replies[kRelay] = Listing("dnsrelay_status", relay);
  }
  // The sheet shows the page for the first time.
  void Show() {
    page.Opened();
    page.Shown();
  }
  void Clear() {
    network.ClearLog();
    rig.desktop.log.clear();
  }
  Control& C(const char* id) { return page.form()[id]; }
  std::vector<std::string> Enabled() {
    std::vector<std::string> ids;
    for (const Control& c : page.form().controls()) {
      if (c.enabled && c.kind != ControlKind::kButton && c.kind != ControlKind::kText) {
        ids.push_back(c.id);
      }
    }
    return ids;
  }
  void Type(const char* id, AddressBoxes boxes) { C(id).boxes = std::move(boxes); }
  void FillForm() {
    C("enableDhcp").checked = true;
    Type("networkId", {"192", "168", "1", "0"});
    Type("subnetMask", {"255", "255", "255", "0"});
    Type("rangeStart", {"192", "168", "1", "10"});
    Type("rangeEnd", {"192", "168", "1", "100"});
    Type("gateway", {"192", "168", "1", "1"});
    Type("primaryDns", {"10", "0", "0", "1"});
    Type("secondaryDns", {"10", "0", "0", "2"});
    C("lease").text = "0.5";
  }

  testing::PageRig rig{network, clock};
  DhcpPage page{rig.context};
};

TEST_F(DhcpPageTest, FormHasItsFramesLabelsAndButtons) {
  EXPECT_EQ(page.form().caption(), "DHCP");
  std::vector<std::string> paths;
  for (const Control& c : page.form().controls()) paths.push_back(page.form().PathOf(c));
  EXPECT_THAT(paths,
              ElementsAre("DHCP/Enable DHCP", "DHCP/Network ID:", "DHCP/Subnet Mask:",
                          "DHCP/IP Range Start:", "DHCP/IP Range End:", "DHCP Options/Gateway IP:",
                          "DHCP Options/Lease Live:", "DHCP Options/days",
                          "DNS Server/Enable DNS Relay", "DNS Server/Primary:",
                          "DNS Server/Secondary:", "Remove DHCP", "Apply", "Read again"));
  EXPECT_TRUE(C("readAgain").flags.hidden);
  EXPECT_TRUE(C("apply").flags.defaultButton);
  EXPECT_TRUE(C("lease").flags.digits);
}

TEST_F(DhcpPageTest, FirstShowingReadsTheServerAndTheStaticRelay) {
  Answer("static_dns", "full", "static");
  Show();
  EXPECT_THAT(Lines(), ElementsAre(kPpp, kDhcp, kRelay));
  EXPECT_TRUE(C("enableDhcp").checked);
  EXPECT_TRUE(C("enableRelay").checked);
  EXPECT_EQ(C("networkId").boxes, (AddressBoxes{"192", "168", "1", "0"}));
  EXPECT_EQ(C("subnetMask").boxes, (AddressBoxes{"255", "255", "255", "0"}));
  EXPECT_EQ(C("rangeStart").boxes, (AddressBoxes{"192", "168", "1", "10"}));
  EXPECT_EQ(C("rangeEnd").boxes, (AddressBoxes{"192", "168", "1", "100"}));
  EXPECT_EQ(C("gateway").boxes, (AddressBoxes{"192", "168", "1", "1"}));
  // The relay's server, not the DHCP's first DNS server.
  EXPECT_EQ(C("primaryDns").boxes, (AddressBoxes{"10", "0", "0", "1"}));
  EXPECT_EQ(C("secondaryDns").boxes, (AddressBoxes{"10", "0", "0", "2"}));
  EXPECT_EQ(C("lease").text, "0.500000");
  EXPECT_THAT(Enabled(),
              ElementsAre("enableDhcp", "networkId", "subnetMask", "rangeStart", "rangeEnd",
                          "gateway", "lease", "enableRelay", "primaryDns", "secondaryDns"));
  EXPECT_FALSE(rig.session.dnsDiscoveryActive);
  EXPECT_THAT(rig.Boxes(), IsEmpty());
  EXPECT_FALSE(rig.unsaved.value);
}

// Addresses in the server's listing that are not four octets are shown
// empty; Apply then asks for them and sends nothing.
TEST_F(DhcpPageTest, AnOddAddressReadIsShownEmptyAndApplyAsksForIt) {
  Answer("static_dns", "full", "static");
  const auto spoil = [&](const std::string& from, const std::string& to) {
    std::string& listing = *replies[kDhcp];
    const std::size_t at = listing.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    listing.replace(at, from.size(), to);
  };
  spoil("subnet 192.168.1.0", "subnet 192.168.1\t.0");
  spoil("range 192.168.1.10", "range 192.168.1.1;x");
  Show();
  EXPECT_EQ(C("networkId").boxes, AddressBoxes{});
  EXPECT_EQ(C("rangeStart").boxes, AddressBoxes{});
  EXPECT_EQ(C("rangeEnd").boxes, (AddressBoxes{"192", "168", "1", "100"}));
  Clear();
  page.Click("apply");
  EXPECT_THAT(rig.Boxes(),
              ElementsAre("box Error: NetworkID, SubnetMask, IP Range Start/End fields cannot be "
                          "empty."));
  EXPECT_FALSE(rig.unsaved.value);
  for (const std::string& line : Lines())
    EXPECT_EQ(line.rfind("dhcpserver config add", 0), std::string::npos) << line;
}

TEST_F(DhcpPageTest, WithServerAndRelayOffTheFirstShowingResetsTheRelayOnce) {
  Answer("static_dns", "no_subnet", "discovery");
  Show();
  EXPECT_THAT(Lines(), ElementsAre(kPpp, kDhcp, kRelay, kReset));
  EXPECT_FALSE(C("enableDhcp").checked);
  EXPECT_FALSE(C("enableRelay").checked);
  for (const char* id : {"networkId", "subnetMask", "rangeStart", "rangeEnd", "gateway",
                         "primaryDns", "secondaryDns"}) {
    EXPECT_EQ(C(id).boxes, AddressBoxes{}) << id;
  }
  EXPECT_EQ(C("lease").text, "");
  EXPECT_THAT(Enabled(), ElementsAre("enableDhcp", "enableRelay"));
  // The ppp listing has the last word.
  EXPECT_FALSE(rig.session.dnsDiscoveryActive);
}

TEST_F(DhcpPageTest, PppDnsDiscoveryUnticksAndDisablesTheRelay) {
  Answer("primary_dns", "full", "static");
  Show();
  EXPECT_THAT(Lines(), ElementsAre(kPpp, kDhcp, kRelay));
  EXPECT_TRUE(rig.session.dnsDiscoveryActive);
  EXPECT_FALSE(C("enableRelay").checked);
  EXPECT_FALSE(C("enableRelay").enabled);
  EXPECT_TRUE(C("primaryDns").enabled);
}

TEST_F(DhcpPageTest, TheRelayAloneKeepsPrimaryUsable) {
  Answer("static_dns", "no_subnet", "static");
  Show();
  EXPECT_THAT(Lines(), ElementsAre(kPpp, kDhcp, kRelay));
  EXPECT_THAT(Enabled(), ElementsAre("enableDhcp", "enableRelay", "primaryDns"));
  EXPECT_EQ(C("primaryDns").boxes, (AddressBoxes{"10", "0", "0", "1"}));
}

TEST_F(DhcpPageTest, ClickRules) {
  Answer("static_dns", "full", "static");
  Show();
  Clear();
  // DHCP off while the relay is on: Primary stays.
  page.Click("enableDhcp");
  EXPECT_THAT(Enabled(), ElementsAre("enableDhcp", "enableRelay", "primaryDns"));
  // The relay off too: Primary goes, the relay is reset, discovery may serve.
  page.Click("enableRelay");
  EXPECT_THAT(Lines(), ElementsAre(kReset));
  EXPECT_THAT(Enabled(), ElementsAre("enableDhcp", "enableRelay"));
  EXPECT_EQ(C("primaryDns").boxes, AddressBoxes{});
  EXPECT_TRUE(rig.session.dnsDiscoveryActive);
  // The Secondary boxes keep what they held while disabled.
  EXPECT_EQ(C("secondaryDns").boxes, (AddressBoxes{"10", "0", "0", "2"}));
  // DHCP on again enables everything; the relay off with DHCP on sends nothing.
  page.Click("enableDhcp");
  EXPECT_THAT(Enabled(),
              ElementsAre("enableDhcp", "networkId", "subnetMask", "rangeStart", "rangeEnd",
                          "gateway", "lease", "enableRelay", "primaryDns", "secondaryDns"));
  page.Click("enableRelay");
  page.Click("enableRelay");
  EXPECT_THAT(Lines(), ElementsAre(kReset));
  // Turning the relay off is a change the router took.
  EXPECT_TRUE(rig.unsaved.value);
}

TEST_F(DhcpPageTest, ApplySendsTheServerBlockAndTheRelayServer) {
  Answer("static_dns", "full", "static");
  Show();
  Clear();
  C("lease").text = "1";
  const std::uint64_t slept = clock.SleptMs();
  page.Click("apply");
  EXPECT_THAT(
      Lines(),
      ElementsAre("dhcpserver config flush\r\n", "dhcpserver config add allow unknown-clients;\r\n",
                  "dhcpserver config add subnet 192.168.1.0 netmask 255.255.255.0\r\n",
                  "dhcpserver config add {\r\n",
                  "dhcpserver config add range 192.168.1.10 192.168.1.100;\r\n",
                  "dhcpserver config add option subnet-mask 255.255.255.0;\r\n",
                  "dhcpserver config add option routers 192.168.1.1;\r\n",
                  "dhcpserver config add option domain-name-servers "
                  "10.0.0.1,10.0.0.2;\r\n",
                  "dhcpserver config add max-lease-time 86400;\r\n", "dhcpserver config add }\r\n",
                  "dhcpserver config confirm\r\n", "dhcpserver reset\r\n",
                  "dnsrelay server 10.0.0.1\r\n"));
  // A fresh login (three 200 ms pauses), then ten steps of the bar.
  EXPECT_EQ(clock.SleptMs() - slept, 600u + 2000u);
  EXPECT_EQ(network.ConnectionsMade(), 2);
  EXPECT_THAT(rig.desktop.log,
              ElementsAre("wait Please wait a moment while setting dhcp server.",
                          "wait closed 200/200", "box Complete: Configuration Successful"));
  EXPECT_TRUE(rig.unsaved.value);
  EXPECT_FALSE(rig.session.dnsDiscoveryActive);
  // Apply leaves the boxes as typed.
  EXPECT_EQ(C("lease").text, "1");
}

TEST_F(DhcpPageTest, ApplyWithDhcpAndRelayOffOnlyResetsTheRelay) {
  Answer("static_dns", "no_subnet", "discovery");
  Show();
  Clear();
  rig.session.dnsDiscoveryActive = false;
  const std::uint64_t slept = clock.SleptMs();
  page.Click("apply");
  EXPECT_THAT(Lines(), ElementsAre(kReset));
  // The login, then the awaited reset: 100 ms, one read, 500 ms.
  EXPECT_EQ(clock.SleptMs() - slept, 600u + 600u);
  EXPECT_THAT(rig.desktop.log, ElementsAre("box Complete: Configuration Successful"));
  EXPECT_TRUE(rig.session.dnsDiscoveryActive);
  EXPECT_TRUE(rig.unsaved.value);
}

TEST_F(DhcpPageTest, PartlyFilledGroupsAndAnEmptyLeaseAreLeftOut) {
  Answer("static_dns", "no_subnet", "discovery");
  Show();
  FillForm();
  C("gateway").boxes[2] = "";
  C("secondaryDns").boxes[0] = "";
  C("lease").text = "";
  C("enableRelay").checked = false;
  Clear();
  page.Click("apply");
  EXPECT_THAT(
      Lines(),
      ElementsAre("dhcpserver config flush\r\n", "dhcpserver config add allow unknown-clients;\r\n",
                  "dhcpserver config add subnet 192.168.1.0 netmask 255.255.255.0\r\n",
                  "dhcpserver config add {\r\n",
                  "dhcpserver config add range 192.168.1.10 192.168.1.100;\r\n",
                  "dhcpserver config add option subnet-mask 255.255.255.0;\r\n",
                  "dhcpserver config add option domain-name-servers 10.0.0.1;\r\n",
                  "dhcpserver config add }\r\n", "dhcpserver config confirm\r\n",
                  "dhcpserver reset\r\n", kReset));
  EXPECT_THAT(rig.Boxes(), ElementsAre("box Complete: Configuration Successful"));
}

TEST_F(DhcpPageTest, AFailedCheckShowsOneBoxAfterTheLoginAndSendsNothing) {
  Answer("static_dns", "no_subnet", "discovery");
  Show();
  struct Case {
    const char* name;
    std::function<void(DhcpPageTest&)> change;
    const char* message;
  };
  const Case cases[] = {
      {"relay on, primary empty",
       [](DhcpPageTest& t) {
         t.C("enableRelay").checked = true;
         t.C("primaryDns").boxes = {};
       },
       "Please set DNS One IP in the format xxx xxx xxx xxx."},
      {"a network ID box", [](DhcpPageTest& t) { t.C("networkId").boxes[2] = "300"; },
       "Error in Network ID field 3."},
      {"a lease of two dots", [](DhcpPageTest& t) { t.C("lease").text = "1.2.3"; },
       "Error in Lease line."},
      {"a lease whose seconds do not fit", [](DhcpPageTest& t) { t.C("lease").text = "30000"; },
       "Error in Lease line."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FillForm();
    c.change(*this);
    Clear();
    const int connects = network.ConnectionsMade();
    page.Click("apply");
    EXPECT_EQ(network.ConnectionsMade(), connects + 1);
    EXPECT_THAT(Lines(), IsEmpty());
    EXPECT_THAT(rig.desktop.log, ElementsAre(std::string("box Error: ") + c.message));
  }
  EXPECT_FALSE(rig.unsaved.value);
}

TEST_F(DhcpPageTest, ALoginThatFailsStopsApplyWithNothingSent) {
  Answer("static_dns", "full", "static");
  Show();
  Clear();
  network.ScriptNext().refuseConnect = true;
  page.Click("apply");
  EXPECT_THAT(Lines(), IsEmpty());
  // One notice, the login's own: nothing was sent, so the runner adds no box.
  ASSERT_EQ(rig.desktop.log.size(), 1u);
  EXPECT_EQ(rig.desktop.log[0].rfind("notice Possible Errors:", 0), 0u);
  EXPECT_FALSE(rig.unsaved.value);
}

TEST_F(DhcpPageTest, ALineTheRouterDoesNotTakeStopsApplyWithoutASuccessBox) {
  Answer("static_dns", "full", "static");
  Show();
  Clear();
  rig.session.dnsDiscoveryActive = true;
  onLine = [this](const std::string& line) {
    if (line == "dhcpserver config add {\r\n") network.LastLink().failSends = true;
  };
  page.Click("apply");
  EXPECT_THAT(
      Lines(),
      ElementsAre("dhcpserver config flush\r\n", "dhcpserver config add allow unknown-clients;\r\n",
                  "dhcpserver config add subnet 192.168.1.0 netmask 255.255.255.0\r\n",
                  "dhcpserver config add {\r\n"));
  EXPECT_THAT(
      rig.desktop.log,
      ElementsAre("wait Please wait a moment while setting dhcp server.", "wait closed 40/200",
                  "box Error: The line \"dhcpserver config add range 192.168.1.10 "
                  "192.168.1.100;\" could not be sent to the router, so the rest of the "
                  "set-up was not sent and the router did not run it. The router may hold "
                  "part of the new set-up; check it and apply again."));
  // Part of it reached the router; the relay was never set.
  EXPECT_TRUE(rig.unsaved.value);
  EXPECT_TRUE(rig.session.dnsDiscoveryActive);
}

constexpr char kRemoveAsked[] =
    "ask Warning: The router's DHCP server will be removed: computers on the LAN will no longer "
    "get their addresses from it. Remove it? -> yes";

TEST_F(DhcpPageTest, RemoveDhcpAsksFirstAndNoSendsNothing) {
  Answer("static_dns", "full", "static");
  Show();
  Clear();
  page.Click("removeDhcp");
  EXPECT_THAT(Lines(), IsEmpty());
  EXPECT_THAT(rig.desktop.log, ElementsAre(std::string(kRemoveAsked, sizeof kRemoveAsked - 8)));
  EXPECT_TRUE(C("enableDhcp").checked);
}

TEST_F(DhcpPageTest, RemoveDhcpEmptiesTheServerAndTheForm) {
  Answer("static_dns", "full", "discovery");
  Show();
  EXPECT_FALSE(C("enableRelay").checked);
  Clear();
  const std::uint64_t slept = clock.SleptMs();
  rig.desktop.answers.push_back(true);
  page.Click("removeDhcp");
  EXPECT_THAT(Lines(), ElementsAre("dhcpserver config flush\r\n", "dhcpserver config confirm\r\n",
                                   "dhcpserver reset\r\n", kReset));
  // Ten steps, the login, and the awaited reset: 100 ms, then one step of
  // 500 ms, whose reads take the unread echoes of the lines before too.
  EXPECT_EQ(clock.SleptMs() - slept, 2000u + 600u + 100u + 500u);
  EXPECT_THAT(rig.desktop.log,
              ElementsAre(kRemoveAsked, "wait Please wait a moment while removing dhcp server.",
                          "wait closed 200/200", "box Done: DHCP Removed Successfully"));
  EXPECT_TRUE(rig.unsaved.value);
  EXPECT_FALSE(C("enableDhcp").checked);
  for (const char* id : {"networkId", "subnetMask", "rangeStart", "rangeEnd", "gateway",
                         "primaryDns", "secondaryDns"}) {
    EXPECT_EQ(C(id).boxes, AddressBoxes{}) << id;
  }
  EXPECT_EQ(C("lease").text, "");
  EXPECT_THAT(Enabled(), ElementsAre("enableDhcp", "enableRelay"));
}

TEST_F(DhcpPageTest, RemoveDhcpKeepsTheRelaysServer) {
  Answer("static_dns", "full", "static");
  Show();
  Clear();
  rig.desktop.answers.push_back(true);
  page.Click("removeDhcp");
  EXPECT_THAT(Lines(), ElementsAre("dhcpserver config flush\r\n", "dhcpserver config confirm\r\n",
                                   "dhcpserver reset\r\n"));
  EXPECT_EQ(C("primaryDns").boxes, (AddressBoxes{"10", "0", "0", "1"}));
  EXPECT_THAT(Enabled(), ElementsAre("enableDhcp", "enableRelay", "primaryDns"));
}

TEST_F(DhcpPageTest, RemoveDhcpThatFailsSaysSoAndKeepsTheForm) {
  Answer("static_dns", "full", "static");
  Show();
  Clear();
  onLine = [this](const std::string& line) {
    if (line == "dhcpserver config flush\r\n") network.LastLink().failSends = true;
  };
  rig.desktop.answers.push_back(true);
  page.Click("removeDhcp");
  EXPECT_THAT(Lines(), ElementsAre("dhcpserver config flush\r\n"));
  ASSERT_EQ(rig.desktop.log.size(), 4u);
  EXPECT_EQ(rig.desktop.log[0], kRemoveAsked);
  EXPECT_EQ(rig.desktop.log[3],
            "box Error: The line \"dhcpserver config confirm\" could not be sent to the router, so "
            "the rest of the set-up was not sent and the router did not run it. The router may "
            "hold part of the new set-up; check it and apply again.");
  EXPECT_TRUE(C("enableDhcp").checked);
  EXPECT_EQ(C("networkId").boxes, (AddressBoxes{"192", "168", "1", "0"}));
}

TEST_F(DhcpPageTest, ActivationAndDeactivationFollowdnsDiscoveryActive) {
  Answer("static_dns", "full", "static");
  Show();
  page.Leaving();
  EXPECT_FALSE(rig.session.dnsDiscoveryActive);
  // The Line page turned discovery on: the relay box is disabled but stays
  // ticked, and Apply still sets the static server.
  rig.session.dnsDiscoveryActive = true;
  page.Shown();
  EXPECT_FALSE(C("enableRelay").enabled);
  EXPECT_TRUE(C("enableRelay").checked);
  Clear();
  page.Click("apply");
  EXPECT_EQ(Lines().back(), "dnsrelay server 10.0.0.1\r\n");
  EXPECT_FALSE(rig.session.dnsDiscoveryActive);
  page.Shown();
  EXPECT_TRUE(C("enableRelay").enabled);

  C("enableRelay").checked = false;
  page.Leaving();
  EXPECT_TRUE(rig.session.dnsDiscoveryActive);
  EXPECT_EQ(page.values().relayEnabled, 0);
}

}  // namespace
}  // namespace quorvik
