// quorvik-router-sim --telnet under a person's Telnet client: Debian's
// inetutils telnet on a pseudo-terminal, typed at key by key, against the
// router program on loopback. What a person sees: the password never on
// the screen, each typed line once, the command's reply, the prompt.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>

#include "tests/e2e_fixture.h"

namespace quorvik::e2e {
namespace {

// The Telnet client, found as a person's shell finds it.
std::string FindTelnet() {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(std::string(path ? path : "") + ":/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    for (const char* name : {"inetutils-telnet", "telnet"}) {
      const std::string candidate = dir + "/" + name;
      if (!dir.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
  }
  return {};
}

// The client on a terminal of its own; what it writes to the terminal is
// the screen.
class TelnetOnTerminal {
 public:
  TelnetOnTerminal(const std::string& telnet, const std::string& port) {
    pid_ = ::forkpty(&fd_, nullptr, nullptr, nullptr);
    if (pid_ == 0) {
      ::setenv("TERM", "dumb", 1);
      ::execl(telnet.c_str(), telnet.c_str(), "127.0.0.1", port.c_str(), nullptr);
      ::_exit(127);
    }
  }
  ~TelnetOnTerminal() {
    // Only the client this object started, by its id.
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
    if (fd_ >= 0) ::close(fd_);
  }
  bool started() const { return pid_ > 0; }

  // Everything the client has written to its terminal so far.
  const std::string& screen() const { return screen_; }

  // Reads the screen until what came after `from` holds `until` (or 5 s
  // pass, or the client ends).
  void ReadUntil(std::size_t from, const std::string& until, int limitMs = 5000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (screen_.find(until, from) == std::string::npos &&
           std::chrono::steady_clock::now() < end) {
      if (!ReadSome(50)) break;
    }
  }
  // Types the keys one by one, as a person does, reading the screen as it
  // goes.
  void Type(const std::string& keys) {
    for (const char key : keys) {
      if (::write(fd_, &key, 1) != 1) break;
      ReadSome(60);
    }
  }

 private:
  // False once the client has ended.
  bool ReadSome(int waitMs) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, waitMs) <= 0) return true;
    char buffer[512];
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n <= 0) return false;
    screen_.append(buffer, static_cast<std::size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int fd_ = -1;
  std::string screen_;
};

class TelnetClientTest : public CliTest {};

TEST_F(TelnetClientTest, APersonLogsInAndTypesACommand) {
  const std::string telnet = FindTelnet();
  if (telnet.empty()) {
    GTEST_SKIP() << "no telnet client on PATH (scripts/deps.sh installs inetutils-telnet)";
  }
  StartSim({"--telnet", "--password", "admin"});
  const std::string port = simConnectTo().substr(simConnectTo().find(':') + 1);
  TelnetOnTerminal client(telnet, port);
  ASSERT_TRUE(client.started());

  client.ReadUntil(0, "Enter password: ");
  ASSERT_NE(client.screen().find("Enter password: "), std::string::npos) << client.screen();
  std::size_t mark = client.screen().size();
  client.Type("admin\r");
  client.ReadUntil(mark, "> ");
  const std::string login = client.screen().substr(mark);
  EXPECT_EQ(login, "\r\n> ");  // the password stays off the screen

  mark = client.screen().size();
  client.Type("bsp mode\r");
  client.ReadUntil(mark, "multi\r\n> ");
  // The line once (as typed: the router echoes, the client does not), the
  // reply, the prompt.
  EXPECT_EQ(client.screen().substr(mark), "bsp mode\r\nADSL Modem Mode is: multi\r\n> ");
}

}  // namespace
}  // namespace quorvik::e2e
