// The Multiple PVC dialog end to end: quorvik-cli runs against
// quorvik-router-sim in its factory set-up, over loopback. The Line page's
// button opens the dialog on the router's one PVC; two rows are added (the
// close box between them asks before discarding the first, and is told No)
// and the table applied; the next run lists the same three PVCs, and the Line
// page then asks before an Apply would replace them.
#include <algorithm>

#include "tests/e2e_fixture.h"

namespace quorvik::e2e {
namespace {

const std::string kLogin = std::string("set Password: ") + kPassword + "\nclick OK\n";

bool Has(const std::string& out, const std::string& line) {
  return out.find(line + "\n") != std::string::npos;
}

class MultiplePvcTest : public CliTest {};

TEST_F(MultiplePvcTest, TheButtonTheTableItsApplyAndTheReadBack) {
  StartSim();
  ProcessResult r = RunScript(kLogin +
                              "page \"Line Configuration\"\nclick \"Multiple PVC\"\nshow\n"
                              "click \"RFC 1483 Routed\"\nset \"VPI :\" 8\nset \"VCI :\" 35\n"
                              "set \"WAN IP Configuration\" 10.0.0.2\n"
                              "set \"WAN Subnet Mask\" 255.255.255.0\nclick \"LLC SNAP\"\n"
                              "click \"Enable NAT\"\nclick Add\n"
                              // The close box asks before the added row is lost.
                              "answer no\nclose\n"
                              "click RFC1577(IPoA)\nset \"VPI :\" 8\nset \"VCI :\" 38\n"
                              "set \"WAN IP Configuration\" 10.0.2.2\n"
                              "set \"WAN Subnet Mask\" 255.255.255.0\nset \"Remote IP\" 10.0.2.1\n"
                              "click Add\nclick Apply\nclick Close\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(Has(r.out, "\trow 0\tRFC 1483 Bridged | 0/35 | Enable | LLC SNAP | dhcp |  | "))
      << r.out;
  EXPECT_TRUE(Has(r.out,
                  "ask Warning: The PVC table has changes that have not been applied. Close and "
                  "discard them? -> no"))
      << r.out;
  EXPECT_TRUE(Has(r.out, "box Complete: Configuration Successful")) << r.out;
  const std::vector<std::string> sent = SentRecords(transcript());
  EXPECT_NE(std::find(sent.begin(), sent.end(), "batch execute\\r\\n"), sent.end());
  // The dialog saves nothing itself; Close of the sheet would.
  EXPECT_EQ(std::find(sent.begin(), sent.end(), "config save\\r\\n"), sent.end());

  r = RunScript(kLogin +
                "page \"Line Configuration\"\nclick \"Multiple PVC\"\nshow\nclick Close\n"
                "answer no\nclick Apply\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  for (const char* line :
       {"\trow 0\tRFC 1483 Bridged | 0/35 | Enable | LLC SNAP | dhcp |  | ",
        "\trow 1\tRFC 1483 Routed | 8/35 | Enable | LLC SNAP | 10.0.0.2 | 255:255:255:0 | ",
        "\trow 2\tRFC 1577(IPoA) | 8/38 | Disable | LLC SNAP | 10.0.2.2 | 255:255:255:0 | "
        "10.0.2.1"}) {
    EXPECT_TRUE(Has(r.out, line)) << line << "\n" << r.out;
  }
  EXPECT_TRUE(Has(r.out,
                  "ask Warning: The configuration done before is for MultiplePVC if you Apply "
                  "the configuration will change to single PVC -> no"))
      << r.out;
  // No: nothing sent after the dialog's read.
  const std::vector<std::string> second = SentRecords(transcript());
  for (const auto& line : second) EXPECT_EQ(line.rfind("batch", 0), std::string::npos) << line;
}

}  // namespace
}  // namespace quorvik::e2e
