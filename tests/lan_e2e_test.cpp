// The DHCP, Route Table and SNMP pages end to end: quorvik-cli runs against
// quorvik-router-sim started in its demo set-up, over loopback. One run
// reads each page and changes it, and its Close saves the configuration;
// the next run reads every change back.
#include <algorithm>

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

// The Route Table's boxes after a Restore and a Discard read again what the
// page shows: the netmask stays as typed (decimal), and the next Add sends
// it in the router's colon-hex as the first one did.
TEST_F(LanTest, RouteBoxesStayDecimalThroughRestoreAndDiscard) {
  StartSim({"--setup", "demo", "--restart-down-ms", "300"});
  const std::string snapshot = file("before.txt").string();
  const std::string script = kLogin + "page \"Route Table\"\nanswer file " + snapshot +
                             "\nmenu 48\n" +
                             "set Label: lab\nset \"Dest IP:\" 10.3.0.0\nset Netmask: 255.255.0.0\n"
                             "set \"Next Hop:\" 192.168.1.250\nclick Add\n"
                             "answer file " +
                             snapshot +
                             "\nmenu 64\nclick Send\nshow\n"
                             "answer yes\nmenu 80\nshow\n"
                             "set Label: lab2\nset \"Dest IP:\" 10.4.0.0\nclick Add\nshow\nclose\n";
  const ProcessResult r = Cli({"--pace", "prompt", "--connect-to", simConnectTo(), "--transcript",
                               transcript().string(), "run", "-"},
                              script);
  ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
  // Three showings of the form (after the Restore, the Discard, the second
  // Add): each has the mask as typed.
  std::size_t shown = 0;
  for (std::size_t at = r.out.find("form Route Table\n"); at != std::string::npos;
       at = r.out.find("form Route Table\n", at + 1)) {
    ++shown;
    const std::string form = r.out.substr(at, r.out.find("\nAdd\t", at) - at);
    for (const char* box : {"Netmask:#1\tedit\tenabled\t255\n", "Netmask:#2\tedit\tenabled\t255\n",
                            "Netmask:#3\tedit\tenabled\t0\n", "Netmask:#4\tedit\tenabled\t0\n"}) {
      EXPECT_NE(form.find(box), std::string::npos) << box << "\n" << form;
    }
  }
  EXPECT_EQ(shown, 3u) << r.out;
  EXPECT_EQ(r.out.find("box Error"), std::string::npos) << r.out;
  const std::vector<std::string> sent = SentRecords(transcript());
  for (const char* line :
       {"ip route add lab 10.3.0.0 192.168.1.250 ff:ff:0:0 1 0 \\r\\n", "ip route delete lab\\r\\n",
        "restart\\r\\n", "ip route add lab2 10.4.0.0 192.168.1.250 ff:ff:0:0 1 0 \\r\\n"}) {
    EXPECT_NE(std::find(sent.begin(), sent.end(), line), sent.end())
        << line << "\n"
        << ::testing::PrintToString(sent);
  }
  EXPECT_TRUE(Has(r.out, "\trow 1\tlab2 | 10.4.0.0 | 192.168.1.250 | ff:ff:0:0")) << r.out;
}

// A one-character login password and a PPP password that is part of the
// user name: the preview, the boxes and the transcript stay readable, and
// the secrets are masked only where they stand as secrets.
TEST_F(LanTest, OneCharacterSecretsLeaveThePreviewAndBoxesReadable) {
  StartSim({"--setup", "demo", "--password", "1"});
  const std::string script =
      "set Password: 1\nclick OK\n"
      "page \"Route Table\"\nset Label: lab1\nset \"Dest IP:\" 10.1.0.0\nset Netmask: 255.255.0.0\n"
      "set \"Next Hop:\" 192.168.1.1\nclick Add\nclick Send\n"
      "page SNMP\nset Community: w1\nclick Write\nclick Add\nclick Send\n"
      "page \"Route Table\"\nset Label: bad\nset Netmask: 255.255.256.0\nclick Add\n"
      "set Netmask: 255.255.0.0\nset \"Dest IP:\" 300.1.0.0\nclick Add\n"
      "page \"Line Configuration\"\nclose\nclick Send\n";
  const ProcessResult r = Cli({"--preview", "--pace", "prompt", "--connect-to", simConnectTo(),
                               "--transcript", transcript().string(), "run", "-"},
                              script);
  ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
  EXPECT_NE(r.out.find("command ip route add lab1 10.1.0.0 192.168.1.1 ff:ff:0:0 1 0 \\r\\n\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("command ip snmp access write ********\\r\\n\n"), std::string::npos)
      << r.out;
  EXPECT_TRUE(Has(r.out, "box Error: Error in NetMask field3")) << r.out;
  EXPECT_TRUE(Has(r.out, "box Error: Error in Destination IP1 address")) << r.out;
  const std::vector<std::string> sent = SentRecords(transcript());
  EXPECT_EQ(sent.front(), "********\\r\\n");
  EXPECT_NE(std::find(sent.begin(), sent.end(),
                      "ip route add lab1 10.1.0.0 192.168.1.1 ff:ff:0:0 1 0 \\r\\n"),
            sent.end())
      << ::testing::PrintToString(sent);
  const std::string text = ReadFile(transcript());
  EXPECT_EQ(text.find("w1"), std::string::npos) << text;
  // The demo's PPP account "demo@isp" with the password "demo".
  EXPECT_NE(text.find("welogin demo@isp ********"), std::string::npos) << text;
}

}  // namespace
}  // namespace quorvik::e2e
