// The SNMP page against a scripted router answering with the fixture
// listings: the list read, Add and Remove with their lines, pauses and
// messages, the guard of the login password, and the transcript's masks.
#include "lan/snmp_page.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>

#include "channel/testing/fake_connection.h"
#include "channel/transcript.h"
#include "dialogs/testing/page_rig.h"
#include "lan/testing/lan_listings.h"

namespace quorvik {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::Listing;

constexpr char kList[] = "snmp access list\r\n";
using Rows = std::vector<std::vector<std::string>>;

const Rows kFixtureRows = {
    {"Read", "public", ""}, {"Write", "private", "192.168.1.5"}, {"Write", "tiger", ""}};

constexpr char kPasswordRefusal[] =
    "box ERROR: You are trying to remove the password with which you have logged in "
    "with.\\nThis action is not allowed.";

class SnmpPageTest : public testing::RepliesRouterTest {
 public:
  SnmpPageTest() { replies[kList] = Listing("snmp_access_list", "communities"); }
  void Show() {
    page.Opened();
    page.Shown();
  }
  void Clear() {
    network.ClearLog();
    rig.desktop.log.clear();
  }
  Control& C(const char* id) { return page.form()[id]; }

  testing::PageRig rig{network, clock};
  SnmpPage page{rig.context};
};

TEST_F(SnmpPageTest, FormAndItsFirstShowing) {
  EXPECT_EQ(page.form().caption(), "SNMP");
  EXPECT_THAT(C("access").columns, ElementsAre("Access Right", "Community", "IP Address"));
  EXPECT_EQ(C("writeNote").text,
            "Community name with write access will also be used as telnet password.");
  EXPECT_EQ(page.form().PathOf(C("read")), "SNMP Access Right/Read");
  EXPECT_FALSE(C("write").checked || C("read").checked);
  EXPECT_FALSE(C("authorizedAddress").enabled);
  EXPECT_TRUE(C("add").flags.defaultButton);

  Show();
  EXPECT_TRUE(C("write").checked);
  EXPECT_FALSE(C("read").checked);
  EXPECT_EQ(C("access").rows, kFixtureRows);
  EXPECT_THAT(Lines(), ElementsAre(kList));
  EXPECT_THAT(rig.Boxes(), IsEmpty());
  EXPECT_GE(rig.desktop.repaints, 1);
}

TEST_F(SnmpPageTest, EachActivationReadsAfreshAndAFailedReadLeavesTheListEmpty) {
  Show();
  Clear();
  const std::uint64_t slept = clock.SleptMs();
  page.Shown();
  EXPECT_EQ(clock.SleptMs() - slept, 600u + 100u);
  EXPECT_EQ(C("access").rows, kFixtureRows);

  replies[kList] = std::nullopt;
  const std::uint32_t before = clock.NowMs();
  page.ReadAccessList();
  EXPECT_EQ(clock.NowMs() - before, 100u + 5001u);
  EXPECT_THAT(rig.Boxes(), ElementsAre("box Error: snmp access list Timeout"));
  EXPECT_THAT(C("access").rows, IsEmpty());

  replies[kList] = Listing("snmp_access_list", "unknown_line");
  page.ReadAccessList();
  EXPECT_EQ(C("access").rows, (Rows{{"Read", "public", ""}}));

  rig.channel.DropConnection();
  Clear();
  page.ReadAccessList();
  EXPECT_THAT(rig.Boxes(), ElementsAre("box Error: Winsock connection is not created"));
}

TEST_F(SnmpPageTest, AuthorizedIpEnablesTheAddressBoxes) {
  Show();
  page.Click("authorizedIp");
  EXPECT_TRUE(C("authorizedAddress").enabled);
  page.Click("authorizedIp");
  EXPECT_FALSE(C("authorizedAddress").enabled);
}

TEST_F(SnmpPageTest, AddSendsTheLineThenReadsTheListAgain) {
  Show();
  struct Case {
    const char* name;
    std::function<void(SnmpPageTest&)> set;
    std::string line;
  };
  const Case cases[] = {
      {"write, address boxes ignored while unticked",
       [](SnmpPageTest& t) {
         t.C("community").text = "lion";
         t.C("authorizedAddress").boxes = {"10", "0", "0", "1"};
       },
       "ip snmp access write lion\r\n"},
      {"read with an address",
       [](SnmpPageTest& t) {
         t.page.form().SelectRadio("read");
         t.page.Click("authorizedIp");
         t.C("authorizedAddress").boxes = {"10", "0", "0", "7"};
       },
       "ip snmp access read lion 10.0.0.7\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.set(*this);
    Clear();
    const std::uint64_t slept = clock.SleptMs();
    page.Click("add");
    EXPECT_THAT(Lines(), ElementsAre(c.line, kList));
    // A fresh login, 200 ms before the one reply, 100 ms before the list.
    EXPECT_EQ(clock.SleptMs() - slept, 600u + 200u + 100u);
    EXPECT_THAT(rig.desktop.log, IsEmpty());
  }
  EXPECT_TRUE(rig.unsaved.value);
}

TEST_F(SnmpPageTest, AddRefusesWhatFailsItsChecksBeforeSendingAnything) {
  Show();
  struct Case {
    const char* name;
    std::function<void(SnmpPageTest&)> set;
    std::vector<std::string> boxes;
  };
  const Case cases[] = {
      {"an empty community sends nothing and says nothing",
       [](SnmpPageTest& t) { t.C("community").text = ""; },
       {}},
      {"a community with a space",
       [](SnmpPageTest& t) { t.C("community").text = "my pass"; },
       {"box Error: Error in Community: it cannot hold spaces, \">\", control characters or "
        "characters "
        "outside printable ASCII."}},
      {"a community of 24 characters",
       [](SnmpPageTest& t) { t.C("community").text = std::string(24, 'c'); },
       {"box Error: Error in Community: it can have at most 23 characters."}},
      {"an empty address box",
       [](SnmpPageTest& t) {
         t.C("community").text = "lion";
         t.C("authorizedIp").checked = true;
         t.C("authorizedAddress").boxes = {"10", "", "0", "1"};
       },
       {"box Error: Please set IP address in the format xxx xxx xxx xxx."}},
      {"an address box out of range",
       [](SnmpPageTest& t) {
         t.C("authorizedAddress").boxes = {"10", "0", "300", "1"};
       },
       {"box Error: Error in IP address3."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.set(*this);
    Clear();
    page.Click("add");
    EXPECT_THAT(Lines(), IsEmpty());
    EXPECT_EQ(rig.Boxes(), c.boxes);
  }
  EXPECT_FALSE(rig.unsaved.value);

  // The login Add makes first fails: the channel's notice alone tells it.
  network.ScriptNext().refuseConnect = true;
  C("authorizedIp").checked = false;
  Clear();
  page.Click("add");
  ASSERT_EQ(rig.desktop.log.size(), 1u);
  EXPECT_THAT(rig.desktop.log[0], ::testing::StartsWith("notice Possible Errors:"));
  EXPECT_THAT(rig.Boxes(), IsEmpty());
  EXPECT_THAT(Lines(), IsEmpty());
}

TEST_F(SnmpPageTest, RemoveDeletesTheFirstSelectedCommunityAndReadsTheListAgain) {
  Show();
  C("access").selected = {1, 2};
  Clear();
  const std::uint64_t slept = clock.SleptMs();
  page.Click("remove");
  EXPECT_THAT(Lines(), ElementsAre("ip snmp access delete private 192.168.1.5\r\n", kList));
  EXPECT_EQ(clock.SleptMs() - slept, 600u + 200u + 100u);
  EXPECT_TRUE(rig.unsaved.value);
  EXPECT_THAT(C("access").selected, IsEmpty());

  // No address: the line ends in a space before its line end.
  C("access").selected = {2};
  Clear();
  page.Click("remove");
  EXPECT_THAT(Lines(), ElementsAre("ip snmp access delete tiger \r\n", kList));

  C("access").selected.clear();
  Clear();
  page.Click("remove");
  EXPECT_THAT(Lines(), IsEmpty());
  EXPECT_THAT(rig.desktop.log, IsEmpty());
}

TEST_F(SnmpPageTest, TheLoginPasswordCannotBeRemovedWhateverItsAccess) {
  replies[kList] = "access write admin\r\naccess read admin 10.0.0.1\r\naccess write Admin";
  Show();
  for (const int row : {0, 1}) {
    SCOPED_TRACE(row);
    C("access").selected = {row};
    Clear();
    page.Click("remove");
    EXPECT_THAT(Lines(), IsEmpty());
    EXPECT_THAT(rig.desktop.log, ElementsAre(kPasswordRefusal));
  }
  EXPECT_FALSE(rig.unsaved.value);
  // Another letter case is another community.
  C("access").selected = {2};
  Clear();
  page.Click("remove");
  EXPECT_THAT(Lines(), ElementsAre("ip snmp access delete Admin \r\n", kList));
}

TEST_F(SnmpPageTest, ASendThatFailsSaysSoAndTheListIsNotReadAgain) {
  Show();
  C("access").selected = {0};
  C("community").text = "lion";
  // The login each button makes first gets a link whose sends fail after it.
  for (const char* button : {"add", "remove"}) {
    SCOPED_TRACE(button);
    FakeLink& link = network.ScriptNext();
    link.ArriveAfterConnect(0, "password: \r\n> ");
    link.onSend = [](FakeLink& l, std::string_view) { l.failSends = true; };
    Clear();
    page.Click(button);
    EXPECT_THAT(rig.desktop.log, ElementsAre("box Error: Error sending Winsock command"));
    EXPECT_EQ(C("access").rows, kFixtureRows);
  }
  EXPECT_FALSE(rig.unsaved.value);
}

// The records of a transcript file, without their timestamps.
std::vector<std::string> Records(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> records;
  for (std::string line; std::getline(in, line);) records.push_back(line.substr(24));
  return records;
}

TEST_F(SnmpPageTest, WriteCommunitiesNeverReachTheTranscript) {
  char dir[] = "/tmp/quorvik_snmp_transcript_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::filesystem::path file = std::filesystem::path(dir) / "t.log";
  {
    Transcript transcript(file);
    rig.channel.SetTranscript(&transcript);
    Show();
    C("community").text = "puma";
    page.Click("add");
    C("access").selected = {2};
    page.Click("remove");
    rig.channel.SetTranscript(nullptr);
  }
  const std::vector<std::string> records = Records(file);
  std::string all;
  for (const std::string& r : records) all += r + "\n";
  for (const char* secret : {"private", "tiger", "puma", "admin"}) {
    EXPECT_EQ(all.find(secret), std::string::npos) << secret << " in\n" << all;
  }
  EXPECT_NE(all.find("access read public"), std::string::npos) << all;
  EXPECT_NE(all.find("> ip snmp access write ********\\r\\n"), std::string::npos) << all;
  EXPECT_NE(all.find("> ip snmp access delete ******** \\r\\n"), std::string::npos) << all;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace quorvik
