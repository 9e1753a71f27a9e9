// quorvik-cli exec and save against the simulated router.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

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

TEST_F(ExecTest, PrintsEachReplyInOrderInBothPaces) {
  for (const char* pace : {"fixed", "prompt"}) {
    SCOPED_TRACE(pace);
    const ProcessResult r =
        Cli(Args({"--pace", pace, "exec", "version", "batch list\\r\\n", "batch flush"}));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, std::string(kVersionReply) +
                         "reply batch list\\r\\nThe batch queue is empty\\r\\n> \n"
                         "reply batch flush\\r\\n> \n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(SentRecords(transcript()),
              (std::vector<std::string>{"********\\r\\n", "version\\r\\n", "batch list\\r\\n",
                                        "batch flush\\r\\n"}));
  }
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
  EXPECT_EQ(r.exitCode, 6);  // the router could not be reached
  EXPECT_EQ(r.out, kNotice);
}

TEST_F(ExecTest, UsageErrorsSendNothing) {
  const std::vector<std::string> cases[] = {
      {"exec", "version", "version\\r\\nrestart"},  // a line break inside a line
      {"exec", "a\\x00b"},
      {"exec"},
      {"--demo", "exec", "version"},
      {"--pace", "slow", "exec", "version"},
      {"--pace", "", "save"},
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

// Text of the user's own in an error message comes back escaped, as the
// records are: an escape sequence never reaches the terminal raw.
TEST_F(ExecTest, UsageErrorsEchoWhatTheyQuoteEscaped) {
  WriteFile(file("long password"), std::string(5000, 'p') + "\n");
  const std::vector<std::string> cases[] = {
      Args({"exec", "version", "\x1b]0;title\x07"}),
      Args({"exec", "caf\xc3\xa9"}),
      {"--connect-to", "\x1b[2Jhost", "exec", "version"},
      {"--connect-to", simConnectTo(), "--password-file", file("long password").string(), "exec",
       "version"},
  };
  for (const auto& args : cases) {
    const ProcessResult r = Cli(args);
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_TRUE(std::all_of(r.err.begin(), r.err.end() - 1, [](char c) {
      return c >= 0x20 && c <= 0x7e;
    })) << r.err;
  }
  const ProcessResult r = Cli(cases[0]);
  EXPECT_EQ(r.err,
            "quorvik-cli: the line \"\\x1b]0;title\\x07\" holds a control character (\\x1b) before "
            "its end; it is not sent to the router\n");
}

// A router on IPv6 loopback: it asks for the password, takes any, and
// answers one "version" line.
class Ipv6Router {
 public:
  Ipv6Router() {
    fd_ = socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    address.sin6_addr = in6addr_loopback;
    if (bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd_, 1) != 0) {
      return;
    }
    socklen_t length = sizeof address;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin6_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~Ipv6Router() {
    shutdown(fd_, SHUT_RDWR);
    close(fd_);
    if (thread_.joinable()) thread_.join();
  }
  bool listening() const { return port_ != 0; }
  std::string connectTo() const { return "[::1]:" + std::to_string(port_); }

 private:
  void Serve() {
    const int peer = accept(fd_, nullptr, nullptr);
    if (peer < 0) return;
    const auto say = [peer](const std::string& text) {
      send(peer, text.data(), text.size(), MSG_NOSIGNAL);
    };
    std::string heard;
    const auto hear = [&](const std::string& until) {
      char buffer[256];
      while (heard.find(until) == std::string::npos) {
        const ssize_t n = recv(peer, buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        heard.append(buffer, static_cast<std::size_t>(n));
      }
      heard.erase(0, heard.find(until) + until.size());
      return true;
    };
    say("password: ");
    if (hear("\r\n")) say("\r\n> ");
    if (hear("version\r\n")) say("version\r\nVersion 6\r\n> ");
    hear("never");
    close(peer);
  }

  int fd_ = -1;
  std::uint16_t port_ = 0;
  std::thread thread_;
};

TEST_F(ExecTest, ConnectToTakesAnIpv6LoopbackAddressInBrackets) {
  Ipv6Router router;
  if (!router.listening()) GTEST_SKIP() << "no IPv6 loopback here";
  const ProcessResult r =
      Cli({"--connect-to", router.connectTo(), "--password-file", file("password").string(),
           "--transcript", transcript().string(), "exec", "version"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "reply version\\r\\nVersion 6\\r\\n> \n");
  // The transcript names where the connection really went.
  EXPECT_NE(ReadFile(transcript()).find("* connect 192.168.1.1 via " + router.connectTo() + "\n"),
            std::string::npos)
      << ReadFile(transcript());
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
