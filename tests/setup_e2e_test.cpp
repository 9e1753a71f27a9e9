// quorvik-cli snapshot, diff and discard against quorvik-router-sim over
// loopback: a snapshot, a change made with exec, the diff that shows
// exactly it, discard, and a snapshot that is the first one again.
#include <algorithm>

#include "tests/e2e_fixture.h"

namespace quorvik::e2e {
namespace {

class SetUpFileTest : public CliTest {
 protected:
  void SetUp() override { WriteFile(file("password"), std::string(kPassword) + "\n"); }
  ProcessResult Run(std::vector<std::string> tail, const std::string& input = {}) {
    std::vector<std::string> args{"--connect-to", simConnectTo(), "--password-file",
                                  file("password").string()};
    args.insert(args.end(), tail.begin(), tail.end());
    return Cli(args, input);
  }
};

TEST_F(SetUpFileTest, SnapshotChangeDiffDiscardSnapshot) {
  StartSim({"--setup", "demo"});
  const std::string before = file("before.txt").string();
  const std::string after = file("after.txt").string();
  ProcessResult r = Run({"snapshot", before});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out + r.err, "");
  const std::string first = ReadFile(before);
  EXPECT_NE(first.find("\n[Route Table]\nLabel | Dest IP | Next Hop | Mask = office | 10.1.0.0 | "
                       "192.168.1.254 | ff:ff:0:0\n"),
            std::string::npos)
      << first;

  r = Run({"exec", "ip route add lab 10.2.0.0 192.168.1.254 ff:ff:0:0"});
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  r = Run({"snapshot", after});
  ASSERT_EQ(r.exitCode, 0) << r.err;

  r = Cli({"diff", before, after});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_EQ(r.out,
            "[Route Table]\n"
            "+ Label | Dest IP | Next Hop | Mask = lab | 10.2.0.0 | 192.168.1.254 | ff:ff:0:0\n");
  EXPECT_EQ(r.err, "");

  r = Run({"--transcript", transcript().string(), "discard"});
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_EQ(r.out + r.err, "");
  const std::vector<std::string> sent = SentRecords(transcript());
  EXPECT_EQ(sent, (std::vector<std::string>{"********\\r\\n", "restart\\r\\n", "********\\r\\n"}));

  r = Run({"snapshot"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, first);
  r = Cli({"diff", before, "-"}, r.out);
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_EQ(r.out + r.err, "");
}

// A read that fails on the way: one line says which, and the file that
// was there is left as it was.
TEST_F(SetUpFileTest, AFailedSnapshotLeavesTheFileAsItWas) {
  const std::filesystem::path kept = file("kept.txt");
  WriteFile(kept, "kept\n");
  StartSim({"--setup", "demo", "--fault", "silent"});
  const ProcessResult r = Run({"snapshot", kept.string()});
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "quorvik-cli: snapshot: reading \"Line Configuration\" failed: Error: ip nat; " +
                       kept.string() + " is left as it was\n");
  EXPECT_EQ(ReadFile(kept), "kept\n");
}

}  // namespace
}  // namespace quorvik::e2e
