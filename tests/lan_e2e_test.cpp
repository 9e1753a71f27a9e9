// The DHCP, Route Table and SNMP pages end to end: quorvik-cli runs against
// quorvik-router-sim started in its demo set-up, over loopback. One run
// reads each page and changes it, and its Close saves the configuration;
// the next run reads every change back.
#include <gmock/gmock.h>

#include <algorithm>
#include <sstream>

#include "tests/e2e_fixture.h"

namespace quorvik::e2e {
namespace {

const std::string kLogin = std::string("set Password: ") + kPassword + "\nclick OK\n";

bool Has(const std::string& out, const std::string& line) {
  return out.find(line + "\n") != std::string::npos;
}

class LanTest : public CliTest {};

TEST_F(LanTest, EachPageReadsChangesAndReadsBack) {
  StartSim({"--setup", "demo"});
  ProcessResult r =
      RunScript(kLogin +
                "page \"Route Table\"\nshow\n"
                "set Label: lab\nset \"Dest IP:\" 10.3.0.0\nset Netmask: 255.255.0.0\n"
                "set \"Next Hop:\" 192.168.1.250\nclick Add\n"
                "page DHCP\nshow\nset \"DHCP/IP Range End:\" 4 150\nclick Apply\n"
                "page SNMP\nshow\nclick Read\nset Community: ops\nclick Add\nshow\n"
                "close\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // What the demo router holds, as each page first shows it.
  for (const char* line :
       {"\trow 0\toffice | 10.1.0.0 | 192.168.1.254 | ff:ff:0:0",
        "DHCP/IP Range End:#4\tedit\tenabled\t199", "\trow 1\tRead | monitor | 192.168.1.10"}) {
    EXPECT_TRUE(Has(r.out, line)) << line << "\n" << r.out;
  }
  EXPECT_TRUE(Has(r.out, "\trow 2\tRead | ops | ")) << r.out;
  const std::vector<std::string> sent = SentRecords(transcript());
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.back(), "config save\\r\\n");
  // The route line ends like every other line (after the space that follows
  // a typed time-out).
  EXPECT_NE(std::find(sent.begin(), sent.end(),
                      "ip route add lab 10.3.0.0 192.168.1.250 ff:ff:0:0 1 0 \\r\\n"),
            sent.end())
      << ::testing::PrintToString(sent);

  r = RunScript(kLogin + "page \"Route Table\"\nshow\npage DHCP\nshow\npage SNMP\nshow\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  for (const char* line : {"\trow 1\tlab | 10.3.0.0 | 192.168.1.250 | ff:ff:0:0",
                           "DHCP/IP Range End:#4\tedit\tenabled\t150", "\trow 2\tRead | ops | "}) {
    EXPECT_TRUE(Has(r.out, line)) << line << "\n" << r.out;
  }
}

// A router that closes every connection after its first command line: the
// DHCP page's read (a fresh login, then its three listings) stops at the
// second listing with one box, shows no values and offers only "Read
// again", which reads again (and here stops the same way).
TEST_F(LanTest, ARouterThatGoesAwayDuringTheDhcpReadCostsOneBoxAndLeavesOnlyReadAgain) {
  StartSim({"--setup", "demo", "--fault", "drop", "--drop-after", "1"});
  ProcessResult r = RunScript(kLogin + "page DHCP\nshow\nclick \"Read again\"\nshow\n");
  const auto boxes = [](const std::string& out) {
    std::vector<std::string> found;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
      if (line.starts_with("box ")) found.push_back(line);
    }
    return found;
  };
  // One for each read, the listing that got no answer.
  EXPECT_THAT(boxes(r.out), ::testing::ElementsAre("box Error: dhcpserver config\\r\\n",
                                                   "box Error: dhcpserver config\\r\\n"))
      << r.out;
  for (const char* line : {"DHCP/IP Range End:#4\tedit\tdisabled\t", "Apply\tbutton\tdisabled",
                           "Remove DHCP\tbutton\tdisabled", "Read again\tbutton\tenabled"}) {
    EXPECT_TRUE(r.out.find(line) != std::string::npos) << line << "\n" << r.out;
  }
  EXPECT_EQ(r.out.find("\t199"), std::string::npos) << r.out;
  // Nothing was sent to change the router.
  for (const std::string& sent : SentRecords(transcript())) {
    EXPECT_TRUE(sent == "ppp config\\r\\n" || sent == "dhcpserver config\\r\\n" ||
                sent.find(kPassword) != std::string::npos || sent == "********\\r\\n")
        << sent;
  }
}

}  // namespace
}  // namespace quorvik::e2e
