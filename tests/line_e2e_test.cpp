// The Line Configuration page end to end: quorvik-cli runs against
// quorvik-router-sim started in its demo set-up, over loopback. A LAN
// change ends the program and is remembered; the next run reads the new
// LAN, applies another encapsulation and saves on close; a third run reads
// back what was applied.
#include <algorithm>
#include <chrono>
#include <thread>

#include "tests/e2e_fixture.h"

namespace quorvik::e2e {
namespace {

const std::string kLogin = std::string("set Password: ") + kPassword + "\nclick OK\n";

bool Has(const std::string& out, const std::string& line) {
  return out.find(line + "\n") != std::string::npos;
}

class LineTest : public CliTest {};

TEST_F(LineTest, ALanChangeThenAnApplyThenTheReadBack) {
  StartSim({"--setup", "demo"});

  // Run 1: the demo's PPPoE as read; the LAN moves to loopback.
  ProcessResult r = RunScript(kLogin +
                              "page \"Line Configuration\"\nshow\n"
                              "set \"LAN IP Configuration:\" 127.0.0.1\nanswer yes\nclick Apply\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(Has(r.out, "Protocol/RFC2516 (PPPoE)\tradio\tenabled\ton")) << r.out;
  EXPECT_TRUE(Has(r.out, "PPP Authorization/User Name:\tedit\tenabled\tdemo@isp"));
  EXPECT_NE(r.out.find("notice Exiting program due to LAN IP changes..."), std::string::npos);
  EXPECT_TRUE(Has(r.out, "box Complete: Configuration Successful")) << r.out;
  EXPECT_NE(ReadFile(config() / "Velmar" / "Quorvik.conf").find("IPAddress=127.0.0.1"),
            std::string::npos);
  const std::vector<std::string> sent = SentRecords(transcript());
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.back(), "@close\\r\\n");
  // The PPP password never reaches the transcript.
  for (const auto& record : sent) EXPECT_EQ(record.find("welogin demo@isp d"), std::string::npos);

  // The router runs the batch five seconds after "batch execute", in the
  // background after the console has ended: a person waits for it too.
  std::this_thread::sleep_for(std::chrono::milliseconds(6000));

  // Run 2: Routed over 8/36 with NAT, then Close saves the configuration.
  r = RunScript(kLogin +
                "page \"Line Configuration\"\n"
                "click \"RFC 1483 Routed\"\nset VCI: 36\nclick \"VC MUX\"\n"
                "set \"WAN IP Configuration:\" 10.0.0.2\nset \"WAN Subnet Mask:\" 255.255.255.0\n"
                "set \"Remote Gateway:\" 10.0.0.1\nclick Apply\nclose\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(Has(r.out, "box Complete: Configuration Successful")) << r.out;
  const std::vector<std::string> saved = SentRecords(transcript());
  ASSERT_GE(saved.size(), 2u);
  EXPECT_EQ(saved.back(), "config save\\r\\n");
  EXPECT_NE(std::find(saved.begin(), saved.end(),
                      "batch add ip device add wan1 ptp "
                      "//bun/port=atm/rfc1483=1/mode=vcmuxrouted/vpci=8.36 10.0.0.2\\r\\n"),
            saved.end());

  // Run 3: the page reads back what was applied.
  r = RunScript(kLogin + "page \"Line Configuration\"\nshow\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  for (const char* line :
       {"Protocol/RFC 1483 Routed\tradio\tenabled\ton", "PVC/VCI:\tedit\tenabled\t36",
        "Framing Mode/VC MUX\tradio\tenabled\ton", "NAT/Enable NAT\tcheck\tenabled\ton",
        "IP Address/WAN IP Configuration:#4\tedit\tenabled\t2",
        "IP Address/Remote Gateway:#4\tedit\tenabled\t1",
        "IP Address/LAN IP Configuration:#1\tedit\tenabled\t127"}) {
    EXPECT_TRUE(Has(r.out, line)) << line << "\n" << r.out;
  }
}

// A value longer than its box holds is a script error: nothing is cut
// short and nothing is sent after the page's reads.
TEST_F(LineTest, AValueLongerThanItsBoxIsAScriptErrorAndNothingIsSent) {
  StartSim({"--setup", "demo"});
  const ProcessResult r = Cli({"--connect-to", simConnectTo(), "--pace", "prompt", "--transcript",
                               transcript().string(), "run", "-"},
                              kLogin + "page \"Line Configuration\"\nset \"User Name:\" " +
                                  std::string(300, 'u') + "\nclick Apply\nclose\n");
  EXPECT_EQ(r.exitCode, 2) << r.out << r.err;
  EXPECT_EQ(r.err, "error line 4: \"User Name\" holds at most 63 characters\n");
  for (const std::string& record : SentRecords(transcript())) {
    EXPECT_EQ(record.find("batch"), std::string::npos) << record;
    EXPECT_EQ(record.find("uuu"), std::string::npos) << record;
  }
}

// A router that goes away after the first listing: one box, which names the
// command as the channel shows it, and the page with nothing to apply.
TEST_F(LineTest, ARouterGoneDuringTheFirstReadGivesOneBoxAndAPageWithNothingToApply) {
  StartSim({"--setup", "demo", "--fault", "drop", "--drop-after", "1"});
  const ProcessResult r = RunScript(kLogin + "page \"Line Configuration\"\nshow\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::size_t boxes = 0;
  for (std::size_t at = r.out.find("box "); at != std::string::npos;
       at = r.out.find("box ", at + 1)) {
    ++boxes;
  }
  EXPECT_EQ(boxes, 1u) << r.out;
  EXPECT_TRUE(Has(r.out, "box Error: bridge device\\n")) << r.out;
  EXPECT_TRUE(Has(r.out, "Apply\tbutton\tdisabled\t")) << r.out;
  EXPECT_TRUE(Has(r.out, "Read again\tbutton\tenabled\t")) << r.out;
  EXPECT_TRUE(Has(r.out, "Protocol/RFC 1483 Bridged\tradio\tdisabled\toff")) << r.out;
}

}  // namespace
}  // namespace quorvik::e2e
