// RouterSession's reads: the first failure (the fresh login, a listing not
// answered in time, no connection) shows its one box and ends the read, so
// nothing after it is sent; a quiet read shows nothing.
#include "dialogs/router_session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/testing/page_rig.h"

namespace quorvik {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr char kFirst[] = "ppp config\r\n";
constexpr char kSecond[] = "dhcpserver config\r\n";
constexpr char kList[] = "snmp access list\r\n";

RouterListing TheList() {
  RouterListing list =
      RouterListing::List(kList, "snmp access list", {">", "snmp access list"}, "list Timeout");
  list.allEndKeys = true;
  return list;
}

class RouterSessionTest : public testing::RepliesRouterTest {
 protected:
  // What a person saw: boxes and notices.
  std::vector<std::string> Shown() const {
    std::vector<std::string> shown;
    for (const std::string& r : rig.desktop.log) {
      if (r.starts_with("box ") || r.starts_with("notice ")) shown.push_back(r);
    }
    return shown;
  }

  testing::PageRig rig{network, clock};
};

TEST_F(RouterSessionTest, AReadStopsAtItsFirstFailureWithOneBox) {
  struct Case {
    const char* name;
    std::optional<std::string> first;  // nullopt: the router says nothing to it
    RouterSession::Report report;
    std::vector<std::string> lines;  // what the router received
    std::vector<std::string> shown;
    bool ok;
  };
  const Case cases[] = {
      {"both answered", "PPP", RouterSession::Report::kBoxes, {kFirst, kSecond}, {}, true},
      {"the first silent: its box, the second not sent",
       std::nullopt,
       RouterSession::Report::kBoxes,
       {kFirst},
       {"box Error: ppp config\\r\\n"},
       false},
      {"quietly: no box", std::nullopt, RouterSession::Report::kQuiet, {kFirst}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    replies[kFirst] = c.first;
    network.ClearLog();
    rig.desktop.log.clear();
    RouterRead read = rig.router.StartRead(rig.desktop, RouterSession::Login::kFresh, c.report);
    read.Listing(RouterListing::Reply(kFirst, 5000));
    const std::string second = read.Listing(RouterListing::Reply(kSecond, 5000));
    EXPECT_EQ(read.ok(), c.ok);
    EXPECT_FALSE(read.cutShort());
    if (!c.ok) {
      EXPECT_EQ(second, "");
    }
    EXPECT_EQ(Lines(), c.lines);
    EXPECT_EQ(Shown(), c.shown);
  }
}

TEST_F(RouterSessionTest, AFailedFreshLoginIsTheReadsOneBoxAndNothingIsSent) {
  network.ScriptNext().refuseConnect = true;
  RouterRead read = rig.router.StartRead(rig.desktop);
  EXPECT_FALSE(read.ok());
  EXPECT_EQ(read.Listing(TheList()), "");
  EXPECT_EQ(read.Listing(RouterListing::Reply(kFirst, 5000)), "");
  EXPECT_THAT(Lines(), IsEmpty());
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_THAT(Shown()[0], ::testing::StartsWith("notice Possible Errors:"));
}

TEST_F(RouterSessionTest, AListReadTellsItsOwnTimeOutAndAMissingConnection) {
  // Without a connection (no login asked for).
  RouterRead absent = rig.router.StartRead(rig.desktop, RouterSession::Login::kAsIs);
  EXPECT_EQ(absent.Listing(TheList()), "");
  EXPECT_THAT(Shown(), ElementsAre("box Error: Winsock connection is not created"));

  rig.desktop.log.clear();
  replies[kList] = std::nullopt;
  RouterRead silent = rig.router.StartRead(rig.desktop);
  EXPECT_EQ(silent.Listing(TheList()), "");
  EXPECT_EQ(silent.Listing(RouterListing::Reply(kFirst, 5000)), "");
  EXPECT_THAT(Shown(), ElementsAre("box Error: list Timeout"));
  EXPECT_THAT(Lines(), ElementsAre(kList));

  rig.desktop.log.clear();
  network.ClearLog();
  replies[kList] = "snmp access list\r\n  Read public\r\nsnmp access list";
  RouterRead answered = rig.router.StartRead(rig.desktop);
  EXPECT_THAT(answered.Listing(TheList()), ::testing::HasSubstr("Read public"));
  EXPECT_TRUE(answered.ok());
  EXPECT_THAT(Shown(), IsEmpty());
}

}  // namespace
}  // namespace quorvik
