// The Route Table page against a scripted router answering with the
// fixture listings: the first showing, the list read and its timer, Add,
// Remove and Remove All with their lines, pauses and messages.
#include "lan/route_page.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>

#include "channel/testing/cancel_switch.h"
#include "channel/testing/fake_connection.h"
#include "dialogs/testing/page_rig.h"
#include "lan/testing/lan_listings.h"

namespace quorvik {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::Listing;

constexpr char kList[] = "ip route\r\n";
using Rows = std::vector<std::vector<std::string>>;

const Rows kFixtureRows = {{"default", "0.0.0.0", "10.0.0.138", "0:0:0:0"},
                           {"office", "10.1.0.0", "192.168.1.254", "ff:ff:0:0"}};

class RoutePageTest : public testing::RepliesRouterTest {
 public:
  RoutePageTest() { replies[kList] = Listing("ip_route", "routes"); }
  // The sheet shows the page for the first time, some time after the login.
  void Show() {
    ASSERT_TRUE(rig.channel.RouterLogin());
    page.Opened();
    page.Shown();
  }
  void Clear() {
    network.ClearLog();
    rig.desktop.log.clear();
    rig.desktop.timerLog.clear();
  }
  Control& C(const char* id) { return page.form()[id]; }
  void TypeRoute() {
    C("label").text = "lab";
    C("destination").boxes = {"10", "2", "0", "0"};
    C("nextHop").boxes = {"192", "168", "1", "253"};
    C("netmask").boxes = {"255", "255", "0", "0"};
  }

  testing::PageRig rig{network, clock};
  RoutePage page{rig.context};
};

TEST_F(RoutePageTest, FormAndStartingValues) {
  EXPECT_EQ(page.form().caption(), "Route Table");
  EXPECT_THAT(C("routes").columns, ElementsAre("Label", "Dest IP", "Next Hop", "Mask"));
  EXPECT_TRUE(C("add").flags.defaultButton);
  EXPECT_FALSE(C("label").flags.digits);
  for (const char* id : {"cost", "timeout"}) EXPECT_TRUE(C(id).flags.digits) << id;
  ASSERT_TRUE(rig.channel.RouterLogin());
  page.Opened();
  EXPECT_EQ(C("netmask").boxes, (AddressBoxes{"255", "255", "255", "0"}));
  EXPECT_EQ(C("destination").boxes, AddressBoxes{});
  EXPECT_EQ(C("cost").text, "1");
  EXPECT_EQ(C("timeout").text, "0");
  EXPECT_THAT(Lines(), ElementsAre(kList));
  // The first showing reads but does not fill the list; activation does.
  EXPECT_THAT(C("routes").rows, IsEmpty());
}

TEST_F(RoutePageTest, AnEmptyTableAtTheFirstShowingPutsZerosInDestAndMask) {
  replies[kList] = Listing("ip_route", "empty");
  ASSERT_TRUE(rig.channel.RouterLogin());
  page.Opened();
  EXPECT_EQ(C("netmask").boxes, (AddressBoxes{"0", "0", "0", "0"}));
  EXPECT_EQ(C("destination").boxes, (AddressBoxes{"0", "0", "0", "0"}));
  EXPECT_EQ(C("nextHop").boxes, AddressBoxes{});
}

TEST_F(RoutePageTest, ActivationLogsInReadsTheListAndStartsTheTimer) {
  Show();
  EXPECT_EQ(C("routes").rows, kFixtureRows);
  EXPECT_EQ(rig.desktop.TimerMs(page), 5000u);
  EXPECT_THAT(rig.desktop.timerLog, ElementsAre("set Route Table 5000"));
  EXPECT_THAT(rig.Boxes(), IsEmpty());
  // A timed read: the line, 100 ms, then reads until the echo and a prompt.
  Clear();
  const std::uint64_t slept = clock.SleptMs();
  page.ReadRouteList();
  EXPECT_THAT(Lines(), ElementsAre(kList));
  EXPECT_EQ(clock.SleptMs() - slept, 100u);
}

TEST_F(RoutePageTest, TheTimerIsStoppedDuringItsReadAndSetAgainAfter) {
  Show();
  Clear();
  std::vector<std::uint32_t> timerDuringRead;
  onLine = [this, &timerDuringRead](const std::string&) {
    timerDuringRead.push_back(rig.desktop.TimerMs(page));
  };
  replies[kList] = Listing("ip_route", "mask_at_line_end");
  ASSERT_TRUE(rig.desktop.FireTimer(page));
  EXPECT_THAT(timerDuringRead, ElementsAre(0u));
  EXPECT_THAT(rig.desktop.timerLog, ElementsAre("kill Route Table", "set Route Table 5000"));
  EXPECT_EQ(C("routes").rows, (Rows{{"office", "10.1.0.0", "192.168.1.254", ""}}));

  // "Routing table is empty" empties the list: it shows what the router lists.
  replies[kList] = Listing("ip_route", "empty");
  ASSERT_TRUE(rig.desktop.FireTimer(page));
  EXPECT_THAT(C("routes").rows, IsEmpty());
  page.Leaving();
  EXPECT_EQ(rig.desktop.TimerMs(page), 0u);
  EXPECT_EQ(rig.desktop.timerLog.back(), "kill Route Table");
}

constexpr char kGone[] =
    "box Error: The router no longer answers, so this page has stopped reading it. Press "
    "\"Read again\" to log in again and go on reading.";

// A silent router ends the re-read at its limit with one box; the page then
// stops (no timer, the list not known) and "Read again" logs in afresh and
// reads once the router answers.
TEST_F(RoutePageTest, ARouterThatNoLongerAnswersStopsThePageUntilReadAgain) {
  EXPECT_TRUE(C("readAgain").flags.hidden);
  Show();
  Clear();
  replies[kList] = std::nullopt;
  const std::uint32_t before = clock.NowMs();
  ASSERT_TRUE(rig.desktop.FireTimer(page));
  EXPECT_EQ(clock.NowMs() - before, 100u + 5001u);
  EXPECT_THAT(rig.Boxes(), ElementsAre(kGone));
  EXPECT_THAT(C("routes").rows, IsEmpty());
  EXPECT_EQ(rig.desktop.TimerMs(page), 0u);
  EXPECT_FALSE(C("readAgain").flags.hidden);
  EXPECT_TRUE(C("readAgain").enabled);

  replies[kList] = Listing("ip_route", "routes");
  Clear();
  page.Click("readAgain");
  EXPECT_THAT(network.SentLines(), ElementsAre("admin\r\n", kList));
  EXPECT_EQ(C("routes").rows, kFixtureRows);
  EXPECT_EQ(rig.desktop.TimerMs(page), 5000u);
  EXPECT_TRUE(C("readAgain").flags.hidden);
  EXPECT_THAT(rig.Boxes(), IsEmpty());

  // An activation whose login fails: the login's box alone.
  page.Leaving();
  network.failCreate = true;
  Clear();
  page.Shown();
  EXPECT_THAT(rig.Boxes(), ElementsAre("box Error: Unable to create a winsock connection\\n"));
  EXPECT_EQ(rig.desktop.TimerMs(page), 0u);
  EXPECT_FALSE(C("readAgain").flags.hidden);
}

// The rows selected stay selected through every read while the router
// lists their labels.
TEST_F(RoutePageTest, ReadsKeepTheSelectedRowsByTheirLabels) {
  Show();
  C("routes").selected = {1};  // office
  replies[kList] =
      "Static routes:\r\n"
      "route add lab 10.2.0.0 192.168.1.253 ff:ff:ff:0 1 0\r\n" +
      Listing("ip_route", "routes").substr(std::string("Static routes:\r\n").size());
  ASSERT_TRUE(rig.desktop.FireTimer(page));
  ASSERT_EQ(C("routes").rows.size(), 3u);
  ASSERT_EQ(C("routes").rows[2][0], "office");
  EXPECT_EQ(C("routes").selected, (std::set<int>{2}));
  C("routes").selected = {0, 2};
  // lab is gone from the table, office moves up.
  replies[kList] = Listing("ip_route", "mask_at_line_end");
  ASSERT_TRUE(rig.desktop.FireTimer(page));
  EXPECT_EQ(C("routes").selected, (std::set<int>{0}));
  replies[kList] = Listing("ip_route", "routes");
  ASSERT_TRUE(rig.desktop.FireTimer(page));
  EXPECT_EQ(C("routes").selected, (std::set<int>{1}));
  // Once a row is gone its selection is too, even when it comes back.
  replies[kList] = Listing("ip_route", "empty");
  ASSERT_TRUE(rig.desktop.FireTimer(page));
  replies[kList] = Listing("ip_route", "routes");
  ASSERT_TRUE(rig.desktop.FireTimer(page));
  EXPECT_THAT(C("routes").selected, IsEmpty());
  EXPECT_THAT(rig.Boxes(), IsEmpty());
}

// A re-read the person's action cut short shows nothing and leaves the list
// and its selection as they were; the answer it left unread is dropped
// before the next line goes out, so the change that follows reads its own
// reply (here a refusal, which must be told).
TEST_F(RoutePageTest, AReReadCutShortLeavesTheListAndTheNextChangeReadsItsOwnReply) {
  CancelSwitch cancel;
  rig.channel.SetWaitHook(&cancel);
  Show();
  C("routes").selected = {1};
  replies[kList] = Listing("ip_route", "empty");
  onLine = [&](const std::string& line) { cancel.on = line == kList; };
  Clear();
  ASSERT_TRUE(rig.desktop.FireTimer(page));
  EXPECT_EQ(C("routes").rows, kFixtureRows);
  EXPECT_EQ(C("routes").selected, (std::set<int>{1}));
  EXPECT_THAT(rig.desktop.log, IsEmpty());
  EXPECT_EQ(rig.desktop.TimerMs(page), 5000u);

  onLine = nullptr;
  cancel.on = false;
  TypeRoute();
  const std::string add = "ip route add lab 10.2.0.0 192.168.1.253 ff:ff:0:0 1 0 \r\n";
  replies[add] = "ERROR: table full";
  replies[kList] = Listing("ip_route", "routes");
  page.Click("add");
  EXPECT_THAT(Lines(), ElementsAre(kList, add, kList));
  EXPECT_THAT(rig.desktop.log,
              ElementsAre("box Error: The router refused the line \"ip route add lab 10.2.0.0 "
                          "192.168.1.253 ff:ff:0:0 1 0 \", answering \"ERROR: table full\". "
                          "Nothing else was sent."));
  EXPECT_FALSE(rig.unsaved.value);
  EXPECT_EQ(C("routes").rows, kFixtureRows);
}

TEST_F(RoutePageTest, ReadWithoutAConnectionSaysSo) {
  page.ReadRouteList();
  EXPECT_THAT(rig.Boxes(), ElementsAre("box Error: Winsock connection is not created"));
  EXPECT_THAT(network.SentLines(), IsEmpty());
}

TEST_F(RoutePageTest, AddSendsOneTerminatedLineAndReadsTheListAgain) {
  Show();
  TypeRoute();
  Clear();
  const std::uint64_t slept = clock.SleptMs();
  page.Click("add");
  // Ended with "\r\n", so it never runs glued to the "ip route" after it.
  EXPECT_THAT(Lines(),
              ElementsAre("ip route add lab 10.2.0.0 192.168.1.253 ff:ff:0:0 1 0 \r\n", kList));
  EXPECT_EQ(clock.SleptMs() - slept, 200u + 100u);
  EXPECT_THAT(rig.desktop.log, IsEmpty());
  EXPECT_TRUE(rig.unsaved.value);
  // The line builder leaves the page's values as typed: shown again, the
  // boxes still read decimal.
  EXPECT_EQ(page.values().netmask, (AddressBoxes{"255", "255", "0", "0"}));
  page.Opened();
  EXPECT_EQ(C("netmask").boxes, (AddressBoxes{"255", "255", "0", "0"}));
}

TEST_F(RoutePageTest, AddRefusesWhatFailsItsChecksBeforeSendingAnything) {
  Show();
  struct Case {
    const char* name;
    std::function<void(RoutePageTest&)> change;
    const char* message;
  };
  const Case cases[] = {
      {"no next hop", [](RoutePageTest& t) { t.C("nextHop").boxes[0] = ""; },
       "Please make sure you have entered the Label,Destination Ip ,NextHop before you click Add"},
      {"a label with a space", [](RoutePageTest& t) { t.C("label").text = "my lab"; },
       "Error in Label: it cannot hold spaces, \">\", control characters or characters outside "
       "printable ASCII."},
      {"a label with a line end",
       [](RoutePageTest& t) { t.C("label").text = "lab\r\nip route flush"; },
       "Error in Label: it cannot hold spaces, \">\", control characters or characters outside "
       "printable ASCII."},
      {"a label of 32 characters",
       [](RoutePageTest& t) { t.C("label").text = std::string(32, 'x'); },
       "Error in Label: it can have at most 31 characters."},
      {"a mask box of 256", [](RoutePageTest& t) { t.C("netmask").boxes[1] = "256"; },
       "Error in NetMask field2"},
      {"a time-out with a letter", [](RoutePageTest& t) { t.C("timeout").text = "3a"; },
       "Error in Timeout entry"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TypeRoute();
    c.change(*this);
    Clear();
    page.Click("add");
    EXPECT_THAT(Lines(), IsEmpty());
    EXPECT_THAT(rig.desktop.log, ElementsAre(std::string("box Error: ") + c.message));
  }
  EXPECT_FALSE(rig.unsaved.value);

  rig.channel.DropConnection();
  Clear();
  page.Click("add");
  EXPECT_THAT(rig.desktop.log, ElementsAre("box Error: Winsock connection is not created"));
}

TEST_F(RoutePageTest, AddWhoseSendFailsSaysSoAndDoesNotReadTheList) {
  Show();
  TypeRoute();
  Clear();
  network.LastLink().failSends = true;
  page.Click("add");
  EXPECT_THAT(rig.desktop.log, ElementsAre("box Error: Error sending WinSocket command"));
  EXPECT_FALSE(rig.unsaved.value);
}

TEST_F(RoutePageTest, ASilentRouterAfterAddCostsTheReplysLimitNotAHang) {
  Show();
  TypeRoute();
  replies["ip route add lab 10.2.0.0 192.168.1.253 ff:ff:0:0 1 0 \r\n"] = std::nullopt;
  Clear();
  const std::uint32_t before = clock.NowMs();
  page.Click("add");
  EXPECT_THAT(Lines(),
              ElementsAre("ip route add lab 10.2.0.0 192.168.1.253 ff:ff:0:0 1 0 \r\n", kList));
  EXPECT_LE(clock.NowMs() - before, 200u + 5000u + 100u + 1u);
  EXPECT_EQ(C("routes").rows, kFixtureRows);
  EXPECT_TRUE(rig.unsaved.value);
}

TEST_F(RoutePageTest, RemoveDeletesTheUpperSelectedRowByItsLabelThenShowsTheRoutersList) {
  Show();
  C("routes").selected = {0, 1};
  onLine = [this](const std::string& line) {
    if (line == "ip route delete default\r\n")
      replies[kList] = Listing("ip_route", "mask_at_line_end");
  };
  Clear();
  page.Click("remove");
  EXPECT_THAT(Lines(), ElementsAre("ip route delete default\r\n", kList));
  EXPECT_EQ(C("routes").rows, (Rows{{"office", "10.1.0.0", "192.168.1.254", ""}}));
  EXPECT_TRUE(rig.unsaved.value);

  // Nothing selected: nothing happens. A long label is cut to 31.
  C("routes").selected.clear();
  Clear();
  page.Click("remove");
  EXPECT_THAT(Lines(), IsEmpty());
  C("routes").rows = {{std::string(40, 'r'), "1.0.0.0", "2.0.0.0", "ff:0:0:0"}};
  C("routes").selected = {0};
  page.Click("remove");
  EXPECT_THAT(Lines(), ElementsAre("ip route delete " + std::string(31, 'r') + "\r\n", kList));
  EXPECT_THAT(rig.desktop.log, IsEmpty());
}

constexpr char kRemoveAllAsked[] =
    "ask Warning: Every route of the router's table will be removed, the default route too. "
    "Remove them all? -> yes";

TEST_F(RoutePageTest, ARemoveThatFailsOrIsRefusedKeepsOrShowsTheRoutersRows) {
  // Not sent: the rows stay as the router listed them, nothing is read.
  Show();
  C("routes").selected = {1};
  network.LastLink().failSends = true;
  Clear();
  page.Click("remove");
  EXPECT_THAT(rig.desktop.log, ElementsAre("box Error: Error sending Winsock command"));
  EXPECT_EQ(C("routes").rows, kFixtureRows);
  EXPECT_FALSE(rig.unsaved.value);

  // Refused: the router's answer in a box, then the router's list again.
  network.LastLink().failSends = false;
  replies["ip route flush\r\n"] = "ip route flush\r\nERROR: the table is locked\r\n> ";
  Clear();
  rig.desktop.answers.push_back(true);
  page.Click("removeAll");
  EXPECT_THAT(Lines(), ElementsAre("ip route flush\r\n", kList));
  EXPECT_THAT(rig.desktop.log,
              ElementsAre(kRemoveAllAsked,
                          "box Error: The router refused the line \"ip route flush\", answering "
                          "\"ERROR: the table is locked\". Nothing else was sent."));
  EXPECT_EQ(C("routes").rows, kFixtureRows);
  EXPECT_FALSE(rig.unsaved.value);
}

TEST_F(RoutePageTest, RemoveAllFlushesEvenAnEmptyListThenShowsTheRoutersList) {
  Show();
  onLine = [this](const std::string& line) {
    if (line == "ip route flush\r\n") replies[kList] = Listing("ip_route", "empty");
  };
  Clear();
  // Asked first: No sends nothing and keeps the rows.
  page.Click("removeAll");
  EXPECT_THAT(Lines(), IsEmpty());
  EXPECT_EQ(C("routes").rows, kFixtureRows);
  rig.desktop.answers.push_back(true);
  page.Click("removeAll");
  EXPECT_THAT(Lines(), ElementsAre("ip route flush\r\n", kList));
  EXPECT_THAT(C("routes").rows, IsEmpty());
  // An empty list: nothing to ask.
  page.Click("removeAll");
  EXPECT_THAT(Lines(), ElementsAre("ip route flush\r\n", kList, "ip route flush\r\n", kList));
  EXPECT_TRUE(rig.unsaved.value);

  rig.channel.DropConnection();
  Clear();
  page.Click("removeAll");
  page.Click("remove");
  EXPECT_THAT(rig.desktop.log, ElementsAre("box Error: Winsock connection is not created",
                                           "box Error: Winsock connection is not created"));
}

}  // namespace
}  // namespace quorvik
