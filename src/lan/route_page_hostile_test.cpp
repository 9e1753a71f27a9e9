// The Route page against the simulated router behind a hostile proxy: a
// listing cut by the network after a ">" inside a line, and a listing line
// that holds a ">" before a pause, in both paces.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/testing/page_rig.h"
#include "lan/route_page.h"
#include "platform/testing/hostile_network.h"
#include "sim/sim_network.h"
#include "sim/sim_router.h"

namespace quorvik {
namespace {

using ::testing::IsEmpty;
using Rows = std::vector<std::vector<std::string>>;
using testing::HostileNetwork;

class RouteHostileTest : public ::testing::TestWithParam<Pace> {
 protected:
  RouteHostileTest() {
    rig.channel.SetPace(GetParam());
    for (int n = 1; n <= 5; ++n) {
      router.running().routes.push_back({"r" + std::to_string(n),
                                         "10." + std::to_string(n) + ".0.0", "192.168.1.254",
                                         "ff:ff:0:0", 1, 0});
    }
  }
  Rows Shown() {
    EXPECT_TRUE(rig.channel.RouterLogin());
    RoutePage page{rig.context};
    page.Opened();
    page.Shown();
    return page.form()["routes"].rows;
  }

  VirtualClock clock;
  sim::SimRouter router{sim::SimOptions{}, clock};
  sim::SimNetwork network{router, clock};
  HostileNetwork proxy{network, clock};
  testing::PageRig rig{proxy, clock, sim::SimOptions{}.password};
};

INSTANTIATE_TEST_SUITE_P(BothPaces, RouteHostileTest,
                         ::testing::Values(Pace::kFixed, Pace::kPrompt),
                         [](const auto& info) { return std::string(PaceName(info.param)); });

// Each route line ends in "->" here, and the network cuts the listing
// right after each, the rest 300 ms later: every row is still shown.
TEST_P(RouteHostileTest, AListingCutAfterAnArrowIsReadToItsEnd) {
  proxy.Reword("ip route", " timeout 0\r\n", " timeout 0 ->\r\n");
  const Rows whole = Shown();
  ASSERT_EQ(whole.size(), 5u);
  rig.channel.DropConnection();
  proxy.CutAfter("->", 300);
  EXPECT_EQ(Shown(), whole);
  EXPECT_THAT(rig.Boxes(), IsEmpty());
}

// A listing line that holds a ">" followed by a pause ends nothing: the
// list is read to its end before the change goes out, and the rest of it
// is no part of the change's answer (here a row whose words look like a
// refusal).
TEST_P(RouteHostileTest, AListingLineWithAnArrowIsNoEndAndNoAnswer) {
  router.running().routes.push_back({"failed1", "10.9.0.0", "192.168.1.254", "ff:ff:0:0", 1, 0});
  for (const char* line : {"> see below\r\n", "a > b\r\n", "x> \r\n"}) {
    SCOPED_TRACE(line);
    proxy.ClearRules();
    proxy.Lead("ip route\r\n", line, 300);
    rig.unsaved.Clear();
    rig.desktop.log.clear();
    EXPECT_TRUE(rig.channel.RouterLogin());
    RoutePage page{rig.context};
    page.Opened();
    page.Shown();
    EXPECT_EQ(page.form()["routes"].rows.size(), 6u);
    page.form()["label"].text = "lab";
    page.form()["destination"].boxes = {"10", "77", "0", "0"};
    page.form()["nextHop"].boxes = {"192", "168", "1", "253"};
    page.form()["netmask"].boxes = {"255", "255", "0", "0"};
    page.Click("add");
    EXPECT_THAT(rig.Boxes(), IsEmpty());
    EXPECT_TRUE(rig.unsaved.value);
    rig.channel.DropConnection();
    std::erase_if(router.running().routes, [](const auto& r) { return r.label == "lab"; });
  }
}

}  // namespace
}  // namespace quorvik
