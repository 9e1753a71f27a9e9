// quorvik-cli exec and save against the simulated router.
#include <algorithm>

#include "tests/e2e_fixture.h"

namespace quorvik::e2e {
namespace {

constexpr char kVersionReply[] =
    "reply version\\r\\nQuorvik Router Version 4.1.7 build 2611\\r\\n> \n";
constexpr char kNotice[] =
    "notice Possible Errors: 1. Please check that the DSL Router is On. | 2. Check that the "
    "Ethernet cable is connected properly between the Network Card and the DSL Router. | 3. "
    "Please check that the IP address of network card belongs to the  same subnet of the  DSL "
    "Router.\n";

class ExecTest : public CliTest {
 protected:
  void SetUp() override {
    StartSim();
    WriteFile(file("password"), std::string(kPassword) + "\r\n");
  }
  std::vector<std::string> Args(std::vector<std::string> tail) {
    std::vector<std::string> args{"--connect-to",    simConnectTo(),
                                  "--password-file", file("password").string(),
                                  "--transcript",    transcript().string()};
    args.insert(args.end(), tail.begin(), tail.end());
    return args;
  }
};

TEST_F(ExecTest, PrintsEachReplyInOrder) {
  const ProcessResult r = Cli(Args({"exec", "version", "batch list\\r\\n", "batch flush"}));
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, std::string(kVersionReply) +
                       "reply batch list\\r\\nThe batch queue is empty\\r\\n> \n"
                       "reply batch flush\\r\\n> \n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(SentRecords(transcript()),
            (std::vector<std::string>{"********\\r\\n", "version\\r\\n", "batch list\\r\\n",
                                      "batch flush\\r\\n"}));
}

TEST_F(ExecTest, PasswordComesFromTheEnvironmentWithoutAFile) {
  const ProcessResult r = Cli({"--connect-to", simConnectTo(), "exec", "version"}, {},
                              {{"QUORVIK_PASSWORD", kPassword}});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, kVersionReply);
}

TEST_F(ExecTest, WrongPasswordFailsTheLogin) {
  WriteFile(file("password"), "wrong\n");
  const ProcessResult r = Cli(Args({"exec", "version"}));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "box Error: Unable to receive message from modem for login via Telnet\n");
}

TEST_F(ExecTest, UnreachableRouterShowsThePossibleErrorsNotice) {
  RefusingPort refusing;
  const ProcessResult r = Cli({"--connect-to", refusing.connectTo(), "--password-file",
                               file("password").string(), "exec", "version"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, kNotice);
}

TEST_F(ExecTest, UsageErrorsSendNothing) {
  const std::vector<std::string> cases[] = {
      {"exec", "version", "version\\r\\nrestart"},  // a line break inside a line
      {"exec", "a\\x00b"},
      {"exec"},
      {"--demo", "exec", "version"},
  };
  for (const auto& tail : cases) {
    std::vector<std::string> args = Args({});
    args.insert(args.end(), tail.begin(), tail.end());
    const ProcessResult r = Cli(args);
    EXPECT_EQ(r.exitCode, 2) << tail.back();
    EXPECT_EQ(r.out, "") << tail.back();
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_TRUE(SentRecords(transcript()).empty()) << tail.back();
  }
}

// A --connect-to that names no HOST:PORT (an empty one too) is refused:
// ignoring it would send the connection to the router address instead.
TEST_F(ExecTest, ConnectToMustNameAHostAndPort) {
  for (const std::string value : {"nowhere", "", "127.0.0.1:0", "127.0.0.1:70000", ":23"}) {
    const ProcessResult r =
        Cli({"--connect-to", value, "--password-file", file("password").string(), "--transcript",
             transcript().string(), "exec", "version"});
    EXPECT_EQ(r.exitCode, 2) << value;
    EXPECT_EQ(r.out, "") << value;
    EXPECT_EQ(r.err.rfind("quorvik-cli: --connect-to takes HOST:PORT, not ", 0), 0u) << r.err;
    EXPECT_TRUE(SentRecords(transcript()).empty()) << value;
  }
}

TEST_F(ExecTest, WithoutAPasswordOrATerminalItIsAUsageError) {
  const ProcessResult r = Cli({"--connect-to", simConnectTo(), "exec", "version"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("QUORVIK_PASSWORD"), std::string::npos) << r.err;
}

TEST_F(ExecTest, SaveSavesTheRoutersConfiguration) {
  const ProcessResult r = Cli(Args({"save"}));
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(SentRecords(transcript()),
            (std::vector<std::string>{"********\\r\\n", "config save\\r\\n"}));
}

}  // namespace
}  // namespace quorvik::e2e
