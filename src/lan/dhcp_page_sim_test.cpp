// The DHCP page against the in-process simulated router: what Apply and
// Remove DHCP write, a fresh page reads back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "dialogs/testing/page_rig.h"
#include "lan/dhcp_page.h"
#include "sim/sim_network.h"
#include "sim/sim_router.h"

namespace quorvik {
namespace {

using ::testing::ElementsAre;

class DhcpSimTest : public ::testing::Test {
 protected:
  // A page as the sheet shows it for the first time.
  std::unique_ptr<DhcpPage> FreshPage() {
    auto page = std::make_unique<DhcpPage>(rig.context);
    page->Opened();
    page->Shown();
    return page;
  }

  VirtualClock clock;
  sim::SimRouter router{sim::SimOptions{}, clock};
  sim::SimNetwork network{router, clock};
  testing::PageRig rig{network, clock, sim::SimOptions{}.password};
};

TEST_F(DhcpSimTest, ApplyThenAFreshReadShowsTheServerAndTheRelay) {
  auto page = FreshPage();
  Form& form = page->form();
  EXPECT_FALSE(form["enableDhcp"].checked);
  EXPECT_FALSE(form["enableRelay"].checked);

  form["enableDhcp"].checked = true;
  form["enableRelay"].checked = true;
  form["networkId"].boxes = {"192", "168", "1", "0"};
  form["subnetMask"].boxes = {"255", "255", "255", "0"};
  form["rangeStart"].boxes = {"192", "168", "1", "20"};
  form["rangeEnd"].boxes = {"192", "168", "1", "60"};
  form["gateway"].boxes = {"192", "168", "1", "1"};
  form["primaryDns"].boxes = {"10", "0", "0", "1"};
  form["secondaryDns"].boxes = {"10", "0", "0", "2"};
  form["lease"].text = "0.5";
  page->Click("apply");
  EXPECT_EQ(rig.Boxes().back(), "box Complete: Configuration Successful");
  EXPECT_EQ(router.running().dnsRelay.server, "10.0.0.1");

  auto again = FreshPage();
  const Form& read = again->form();
  EXPECT_TRUE(read["enableDhcp"].checked);
  EXPECT_TRUE(read["enableRelay"].checked);
  EXPECT_EQ(read["networkId"].boxes, form["networkId"].boxes);
  EXPECT_EQ(read["subnetMask"].boxes, form["subnetMask"].boxes);
  EXPECT_EQ(read["rangeStart"].boxes, form["rangeStart"].boxes);
  EXPECT_EQ(read["rangeEnd"].boxes, form["rangeEnd"].boxes);
  EXPECT_EQ(read["gateway"].boxes, form["gateway"].boxes);
  EXPECT_EQ(read["primaryDns"].boxes, form["primaryDns"].boxes);
  EXPECT_EQ(read["secondaryDns"].boxes, form["secondaryDns"].boxes);
  EXPECT_EQ(read["lease"].text, "0.500000");

  // Apply what was read, unchanged: the router holds the same.
  const sim::RouterState before = router.running();
  again->Click("apply");
  EXPECT_EQ(router.running(), before);
}

TEST_F(DhcpSimTest, RemoveDhcpThenAFreshReadShowsNoServer) {
  auto page = FreshPage();
  Form& form = page->form();
  form["enableDhcp"].checked = true;
  form["networkId"].boxes = {"10", "1", "0", "0"};
  form["subnetMask"].boxes = {"255", "255", "0", "0"};
  form["rangeStart"].boxes = {"10", "1", "0", "10"};
  form["rangeEnd"].boxes = {"10", "1", "0", "99"};
  page->Click("apply");
  ASSERT_FALSE(router.running().dhcp.lines.empty());
  EXPECT_TRUE(rig.unsaved.value);

  rig.desktop.answers.push_back(true);
  page->Click("removeDhcp");
  EXPECT_EQ(rig.Boxes().back(), "box Done: DHCP Removed Successfully");
  EXPECT_TRUE(router.running().dhcp.lines.empty());

  auto again = FreshPage();
  EXPECT_FALSE(again->form()["enableDhcp"].checked);
  EXPECT_FALSE(again->form()["networkId"].enabled);
  // No message but the two successes at any point.
  EXPECT_THAT(rig.Boxes(), ElementsAre("box Complete: Configuration Successful",
                                       "box Done: DHCP Removed Successfully"));
}

}  // namespace
}  // namespace quorvik
