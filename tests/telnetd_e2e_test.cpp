// quorvik-cli against a real Telnet server: Debian's inetutils-telnetd,
// started by the test for each connection on a loopback port (a small inetd
// of the test's own) and running the test's own router command line on a
// real PTY (telnet_router_cli.cpp). telnetd offers its options at connect
// and starts the command line only once they are answered; it sends the
// command line's bare CRs as CR NUL. Nothing else of the system is used.
// Every test runs in the fixed and in the prompt pace, with the same
// results.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "tests/e2e_fixture.h"

extern char** environ;

namespace quorvik::e2e {
namespace {

constexpr char kTelnetd[] = "/usr/sbin/telnetd";

// Listens on 127.0.0.1 (a port of the system's choosing) and runs telnetd
// for each connection, the connection as its standard input and output, as
// inetd would.
class TinyInetd {
 public:
  TinyInetd(std::vector<std::string> telnetdArgs, std::filesystem::path log)
      : args_(std::move(telnetdArgs)), log_(std::move(log)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd_, 8) != 0) {
      return;
    }
    socklen_t length = sizeof address;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }

  ~TinyInetd() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    ::close(fd_);
    // Only the servers this object started, each by its id.
    std::lock_guard lock(mutex_);
    for (pid_t pid : servers_) {
      if (::waitpid(pid, nullptr, WNOHANG) == 0) {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
      }
    }
  }

  bool listening() const { return port_ != 0; }
  std::string connectTo() const { return "127.0.0.1:" + std::to_string(port_); }
  int connections() const { return connections_; }

 private:
  void Serve() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      const int peer = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (peer < 0) continue;
      Spawn(peer);
      ::close(peer);
      ++connections_;
    }
  }

  void Spawn(int peer) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, peer, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, peer, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log_.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0600);
    std::vector<char*> argv{const_cast<char*>(kTelnetd)};
    for (std::string& a : args_) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, kTelnetd, &actions, nullptr, argv.data(), environ) == 0) {
      std::lock_guard lock(mutex_);
      servers_.push_back(pid);
    }
    posix_spawn_file_actions_destroy(&actions);
  }

  std::vector<std::string> args_;
  std::filesystem::path log_;
  int fd_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  std::thread thread_;
  std::mutex mutex_;
  std::vector<pid_t> servers_;
};

// Each test runs in both paces (the parameter is the --pace value).
class TelnetdTest : public CliTest, public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    if (::access(kTelnetd, X_OK) != 0) {
      GTEST_SKIP() << kTelnetd << " is not installed (scripts/deps.sh installs inetutils-telnetd)";
    }
    WriteFile(file("router-password"), std::string(kPassword) + "\n");
    WriteFile(file("password"), std::string(kPassword) + "\n");
    // -h: no host name before the login; -E: the command line to run on
    // the PTY instead of a login program (split at spaces, so the paths
    // hold none).
    inetd_ = std::make_unique<TinyInetd>(
        std::vector<std::string>{"-h", "-E",
                                 std::string(QUORVIK_TELNET_ROUTER) + " --password-file " +
                                     file("router-password").string() + " --state " +
                                     file("router.state").string()},
        file("telnetd.log"));
    ASSERT_TRUE(inetd_->listening());
  }

  ProcessResult Exec(std::vector<std::string> tail) {
    std::vector<std::string> args{
        "--connect-to", inetd_->connectTo(),   "--password-file", file("password").string(),
        "--transcript", transcript().string(), "--pace",          GetParam()};
    args.insert(args.end(), tail.begin(), tail.end());
    return Cli(args);
  }

  std::unique_ptr<TinyInetd> inetd_;
};

TEST_P(TelnetdTest, LogsInAndTypesLinesBehindARealTelnetServer) {
  const ProcessResult r = Exec({"exec", "bsp mode", "version", "nonsense"});
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err << ReadFile(file("telnetd.log"));
  // The command line's CR NUL CR LF line ends come without their NUL.
  EXPECT_EQ(r.out,
            "reply bsp mode\\r\\nADSL Modem Mode is: gdmt\\r\\r\\n> \n"
            "reply version\\r\\nTest Router Version 9.9.1\\r\\r\\n> \n"
            "reply nonsense\\r\\nERROR: unknown command 'nonsense'\\r\\r\\n> \n");
  EXPECT_EQ(r.err, "");

  const std::vector<std::string> sent = SentRecords(transcript());
  ASSERT_FALSE(sent.empty());
  // Every option offer was answered before the password went: refusals
  // (WONT, DONT) but for the server's echo and go-ahead suppression (DO).
  const auto password = std::find(sent.begin(), sent.end(), "********\\r\\n");
  ASSERT_NE(password, sent.end());
  ASSERT_NE(password, sent.begin());
  for (auto answer = sent.begin(); answer != password; ++answer) {
    EXPECT_TRUE(answer->rfind("\\xff\\xfc", 0) == 0 || answer->rfind("\\xff\\xfe", 0) == 0 ||
                answer->rfind("\\xff\\xfd", 0) == 0)
        << *answer;
  }
  EXPECT_EQ(std::vector<std::string>(password, sent.end()),
            (std::vector<std::string>{"********\\r\\n", "bsp mode\\r\\n", "version\\r\\n",
                                      "nonsense\\r\\n"}));
  EXPECT_EQ(ReadFile(transcript()).find(kPassword), std::string::npos);
}

TEST_P(TelnetdTest, SavesTheConfiguration) {
  const ProcessResult r = Exec({"save"});
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(ReadFile(file("router.state")), "saved\n");
}

// The command line asks again with "Password> ": a refusal, although the
// new prompt holds a ">". Nothing is typed into the password prompt.
TEST_P(TelnetdTest, AWrongPasswordIsRefused) {
  WriteFile(file("password"), "wrong\n");
  const ProcessResult r = Exec({"exec", "config save"});
  EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
  EXPECT_EQ(r.out, "box Error: Unable to receive message from modem for login via Telnet\n");
  EXPECT_EQ(ReadFile(file("router.state")), "");
  const std::vector<std::string> sent = SentRecords(transcript());
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "********\\r\\n"), 1);
  EXPECT_EQ(std::find(sent.begin(), sent.end(), "config save\\r\\n"), sent.end());
}

INSTANTIATE_TEST_SUITE_P(BothPaces, TelnetdTest, ::testing::Values("fixed", "prompt"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace quorvik::e2e
