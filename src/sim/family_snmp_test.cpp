// The SNMP access family: the lines the SNMP page sends give the fixture
// listing its parser reads; malformed lines are refused; write communities
// open a Telnet login; the saved lines rebuild the configuration.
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

constexpr char kList[] = "snmp access list\r\n";

struct SnmpFamilyTest : SimFixture {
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

TEST_F(SnmpFamilyTest, ThePagesLinesGiveTheFixtureListing) {
  EXPECT_EQ(Ask(kList), "snmp access list\r\naccess read public\r\n> ");
  Send(testing::PageActionLines("snmp_add"));
  EXPECT_EQ(Ask(kList), ListingFixture("snmp_access_list", "communities"));

  // The same name and address again changes its access; another address is
  // another entry; delete names both.
  Send({"ip snmp access read tiger\r\n", "ip snmp access write tiger 10.0.0.1\r\n"});
  EXPECT_EQ(router.running().snmp, (std::vector<SnmpCommunity>{{"public", false, ""},
                                                               {"private", true, "192.168.1.5"},
                                                               {"tiger", false, ""},
                                                               {"tiger", true, "10.0.0.1"}}));
  Send(testing::PageActionLines("snmp_delete"));
  EXPECT_EQ(Ask(kList),
            "snmp access list\r\naccess read public\r\naccess write tiger 10.0.0.1\r\n> ");
}

TEST_F(SnmpFamilyTest, MalformedLinesGetAnErrorLineAndChangeNothing) {
  const RouterState before = router.running();
  for (const char* line : {
           "ip snmp access write\r\n",
           "ip snmp access read a 1.2.3.4 extra\r\n",
           "ip snmp access write abcdefghijklmnopqrstuvwx\r\n",
           "ip snmp access write a>b\r\n",
           "ip snmp access write a\x01\r\n",
           "ip snmp access read a 1.2.3\r\n",
           "ip snmp access read a 1.2.3.256\r\n",
           "ip snmp access delete nobody\r\n",
           "ip snmp access delete public 1.2.3.4\r\n",
       }) {
    const std::string reply = Ask(line);
    EXPECT_NE(reply.find("\r\nERROR: "), std::string::npos) << line << reply;
  }
  EXPECT_EQ(router.running(), before);
  Send({"ip snmp access write abcdefghijklmnopqrstuvw\r\n"});
}

TEST_F(SnmpFamilyTest, AWriteCommunityIsAlsoATelnetPassword) {
  Send({"ip snmp access write tiger\r\n", "ip snmp access read lion\r\n"});
  const auto login = [this](const char* password) {
    Client other(network);
    EXPECT_TRUE(other.Connect());
    return other.Login(password).find('>') != std::string::npos;
  };
  EXPECT_TRUE(login("tiger"));
  EXPECT_TRUE(login("admin"));
  EXPECT_FALSE(login("lion"));
  EXPECT_FALSE(login("Tiger"));
  router.options().faults.insert(Fault::kWrongPassword);
  EXPECT_FALSE(login("tiger"));
  router.options().faults.clear();
  Send({"ip snmp access delete tiger\r\n"});
  EXPECT_FALSE(login("tiger"));
}

TEST(SnmpFamilySave, SavedLinesRebuildTheConfigurationInAFixedOrder) {
  RouterState none = DefaultRouterState();
  none.snmp.clear();
  RouterState several = DefaultRouterState();
  several.snmp = {{"private", true, "192.168.1.5"}, {"public", false, ""}, {"tiger", true, ""}};
  for (const RouterState& state : {DefaultRouterState(), none, several}) {
    EXPECT_EQ(testing::Replayed(testing::SavedLines(state)), state);
  }
  std::vector<std::string> snmpLines;
  for (const std::string& line : testing::SavedLines(several)) {
    if (line.starts_with("ip snmp")) snmpLines.push_back(line);
  }
  EXPECT_EQ(snmpLines, (std::vector<std::string>{
                           "ip snmp access flush",
                           "ip snmp access write private 192.168.1.5",
                           "ip snmp access read public",
                           "ip snmp access write tiger",
                       }));
}

}  // namespace
}  // namespace quorvik::sim
