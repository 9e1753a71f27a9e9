// The SNMP page against the in-process simulated router: what Add and
// Remove write, the page reads back; a write community opens a login, and
// the page then refuses to remove it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dialogs/testing/page_rig.h"
#include "lan/snmp_page.h"
#include "sim/sim_network.h"
#include "sim/sim_router.h"

namespace quorvik {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Rows = std::vector<std::vector<std::string>>;

class SnmpSimTest : public ::testing::Test {
 protected:
  SnmpSimTest() {
    page.Opened();
    page.Shown();
  }
  Control& C(const char* id) { return page.form()[id]; }

  VirtualClock clock;
  sim::SimRouter router{sim::SimOptions{}, clock};
  sim::SimNetwork network{router, clock};
  testing::PageRig rig{network, clock, sim::SimOptions{}.password};
  SnmpPage page{rig.context};
};

TEST_F(SnmpSimTest, AddAndRemoveShowInTheList) {
  EXPECT_EQ(C("access").rows, (Rows{{"Read", "public", ""}}));

  C("community").text = "tiger";
  page.Click("authorizedIp");
  C("authorizedAddress").boxes = {"127", "0", "0", "9"};
  page.Click("add");
  page.form().SelectRadio("read");
  C("community").text = "lion";
  page.Click("authorizedIp");
  page.Click("add");
  EXPECT_EQ(C("access").rows,
            (Rows{{"Read", "public", ""}, {"Write", "tiger", "127.0.0.9"}, {"Read", "lion", ""}}));
  EXPECT_EQ(router.running().snmp.size(), 3u);

  C("access").selected = {0, 2};
  page.Click("remove");
  EXPECT_EQ(C("access").rows, (Rows{{"Write", "tiger", "127.0.0.9"}, {"Read", "lion", ""}}));
  EXPECT_THAT(rig.Boxes(), IsEmpty());
  EXPECT_TRUE(rig.unsaved.value);

  // A new page reads the same from the router.
  SnmpPage fresh(rig.context);
  fresh.Opened();
  fresh.Shown();
  EXPECT_EQ(fresh.form()["access"].rows, C("access").rows);
}

TEST_F(SnmpSimTest, AWriteCommunityLogsInAndCannotBeRemovedThen) {
  C("community").text = "tiger";
  page.Click("add");
  rig.channel.SetRouterPassword("tiger");
  ASSERT_TRUE(rig.channel.ReconnectRouter(0));

  page.Shown();
  C("access").selected = {1};
  page.Click("remove");
  EXPECT_THAT(rig.Boxes(),
              ElementsAre("box ERROR: You are trying to remove the password with which you have "
                          "logged in with.\\nThis action is not allowed."));
  EXPECT_EQ(router.running().snmp.size(), 2u);
}

// Communities that hold the words of a refusal are values: the router takes
// them, the page reads them back, and nothing is told as refused.
TEST_F(SnmpSimTest, CommunitiesThatHoldRefusalWordsStayValues) {
  for (const char* community : {"failed1", "Invalid9", "%public"}) {
    page.form().SelectRadio("read");
    C("community").text = community;
    page.Click("add");
  }
  EXPECT_THAT(rig.Boxes(), IsEmpty());
  EXPECT_EQ(C("access").rows, (Rows{{"Read", "public", ""},
                                    {"Read", "failed1", ""},
                                    {"Read", "Invalid9", ""},
                                    {"Read", "%public", ""}}));
  EXPECT_EQ(router.running().snmp.size(), 4u);
}

}  // namespace
}  // namespace quorvik
