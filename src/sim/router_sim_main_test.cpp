// quorvik-router-sim as a program: its options, its loopback rule, its
// port file and state file, and its end on SIGTERM.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The running program, its stdout on a pipe.
class SimProcess {
 public:
  explicit SimProcess(std::vector<std::string> args) {
    args.insert(args.begin(), QUORVIK_ROUTER_SIM);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    // A sanitizer build holds freed memory back for a while; without that,
    // what the program holds is what it keeps.
    std::vector<std::string> env;
    std::string asanOptions = "ASAN_OPTIONS=quarantine_size_mb=0";
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string entry = *e;
      if (entry.rfind("ASAN_OPTIONS=", 0) == 0) {
        asanOptions = entry + ":quarantine_size_mb=0";
      } else {
        env.push_back(entry);
      }
    }
    env.push_back(asanOptions);
    std::vector<char*> envp;
    for (std::string& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
    int out[2];
    if (::pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    stdout_ = out[0];
  }

  ~SimProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (stdout_ >= 0) ::close(stdout_);
  }

  // The first line of stdout (waits at most ten seconds for it).
  std::string FirstLine() {
    std::string text;
    while (text.find('\n') == std::string::npos) {
      pollfd wait{stdout_, POLLIN, 0};
      char buffer[256];
      if (::poll(&wait, 1, 10000) <= 0) break;
      const ssize_t n = ::read(stdout_, buffer, sizeof buffer);
      if (n <= 0) break;
      text.append(buffer, static_cast<std::size_t>(n));
    }
    return text.substr(0, text.find('\n'));
  }

  // The exit status, or nullopt when the program has not ended within ten
  // seconds (it is then killed by the destructor).
  std::optional<int> Wait() {
    for (int i = 0; i < 1000; ++i) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
  }

  void Terminate() { ::kill(pid_, SIGTERM); }

  // The memory the program holds (its resident set), in KB; 0 when unknown.
  long ResidentKb() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string key;
    while (status >> key) {
      if (key == "VmRSS:") {
        long kb = 0;
        status >> kb;
        return kb;
      }
      status.ignore(1 << 20, '\n');
    }
    return 0;
  }

 private:
  pid_t pid_ = -1;
  int stdout_ = -1;
};

// Logs in on 127.0.0.1:port, sends the lines and returns everything the
// router printed until it closed (the last line should be "@close").
std::string Talk(int port, const std::string& password, const std::string& lines) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string text;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    const std::string all = password + "\r\n" + lines;
    ::send(fd, all.data(), all.size(), MSG_NOSIGNAL);
    for (;;) {
      pollfd wait{fd, POLLIN, 0};
      char buffer[1024];
      if (::poll(&wait, 1, 5000) <= 0) break;
      const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      text.append(buffer, static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
  return text;
}

// Reads what the router prints on fd until `until` shows up, it closes or
// five seconds pass without a byte.
std::string ReadUntil(int fd, const std::string& until) {
  std::string text;
  while (text.find(until) == std::string::npos) {
    pollfd wait{fd, POLLIN, 0};
    char buffer[1024];
    if (::poll(&wait, 1, 5000) <= 0) break;
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

class RouterSimProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("quorvik_router_sim_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  int PortFrom(const fs::path& file) {
    std::ifstream in(file);
    int port = 0;
    in >> port;
    return port;
  }

  fs::path dir_;
};

TEST_F(RouterSimProgramTest, ServesOnLoopbackKeepsItsStateAndEndsOnSigterm) {
  const fs::path portFile = dir_ / "port";
  const fs::path state = dir_ / "state";
  const fs::path passwordFile = dir_ / "password";
  std::ofstream(passwordFile) << "from-file\r\n";
  {
    SimProcess sim({"--listen", "127.0.0.1:0", "--port-file", portFile.string(), "--state",
                    state.string(), "--password-file", passwordFile.string(), "--firmware-version",
                    "9.9.9"});
    const std::string line = sim.FirstLine();
    const int port = PortFrom(portFile);
    ASSERT_GT(port, 0);
    EXPECT_EQ(line, "listening on 127.0.0.1:" + std::to_string(port));
    const std::string reply =
        Talk(port, "from-file", "version\r\nbsp glite\r\nconfig save\r\n@close\r\n");
    EXPECT_NE(reply.find("Quorvik Router Version 9.9.9 "), std::string::npos) << reply;
    EXPECT_NE(reply.find("Configuration saved\r\n"), std::string::npos) << reply;
    sim.Terminate();
    EXPECT_EQ(sim.Wait(), 0);
  }
  SimProcess again(
      {"--listen", "127.0.0.1:0", "--port-file", portFile.string(), "--state", state.string()});
  again.FirstLine();
  const std::string reply = Talk(PortFrom(portFile), "admin", "bsp mode\r\n@close\r\n");
  EXPECT_NE(reply.find("ADSL Modem Mode is: glite\r\n"), std::string::npos) << reply;
  again.Terminate();
  EXPECT_EQ(again.Wait(), 0);
}

TEST_F(RouterSimProgramTest, SetUpChoosesTheStartingConfigurationUnlessAStateFileIsRead) {
  const fs::path portFile = dir_ / "port";
  const fs::path state = dir_ / "state";
  const struct {
    const char* setUp;
    const char* device;  // a device only that set-up has
  } cases[] = {{"factory", "device wandevice bridge //bridge"},
               {"demo", "device ppp_device ether //ppp/DEVICE=1"},
               {"multi-pvc", "device wanIPOA2 atm"}};
  for (const auto& c : cases) {
    SimProcess sim(
        {"--listen", "127.0.0.1:0", "--port-file", portFile.string(), "--setup", c.setUp});
    sim.FirstLine();
    const std::string reply = Talk(PortFrom(portFile), "admin", "ip device\r\n@close\r\n");
    EXPECT_NE(reply.find(c.device), std::string::npos) << c.setUp << "\n" << reply;
    sim.Terminate();
    EXPECT_EQ(sim.Wait(), 0);
  }
  // A state file rebuilds from the factory configuration, whatever the set-up.
  std::ofstream(state) << "ip route add office 10.1.0.0 192.168.1.254 ff:ff:0:0 1 0\n";
  SimProcess sim({"--listen", "127.0.0.1:0", "--port-file", portFile.string(), "--setup",
                  "multi-pvc", "--state", state.string()});
  sim.FirstLine();
  const std::string reply =
      Talk(PortFrom(portFile), "admin", "ip device\r\nip route\r\n@close\r\n");
  EXPECT_NE(reply.find("device wandevice bridge //bridge"), std::string::npos) << reply;
  EXPECT_EQ(reply.find("wanIPOA2"), std::string::npos) << reply;
  EXPECT_NE(reply.find("route add office 10.1.0.0"), std::string::npos) << reply;
  sim.Terminate();
  EXPECT_EQ(sim.Wait(), 0);
}

TEST_F(RouterSimProgramTest, RefuseFaultAnswersTheLinesItNamesWithAnError) {
  const fs::path portFile = dir_ / "port";
  SimProcess sim({"--listen", "127.0.0.1:0", "--port-file", portFile.string(), "--fault",
                  "refuse=batch add ppp", "--fault", "refuse=version"});
  sim.FirstLine();
  const std::string reply = Talk(PortFrom(portFile), "admin",
                                 "batch add ppp 1 enable\r\nversion\r\nbsp mode\r\n@close\r\n");
  EXPECT_NE(reply.find("batch add ppp 1 enable\r\nERROR: refused\r\n> "), std::string::npos)
      << reply;
  EXPECT_NE(reply.find("version\r\nERROR: refused\r\n> "), std::string::npos) << reply;
  EXPECT_NE(reply.find("ADSL Modem Mode is: multi"), std::string::npos) << reply;
  sim.Terminate();
  EXPECT_EQ(sim.Wait(), 0);
}

// A client that sends a flood of bytes leaves nothing of them held once
// they are handled: the program keeps no record of its input.
TEST_F(RouterSimProgramTest, InputIsNotKeptOnceHandled) {
  const fs::path portFile = dir_ / "port";
  SimProcess sim({"--listen", "127.0.0.1:0", "--port-file", portFile.string()});
  sim.FirstLine();
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(PortFrom(portFile)));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const std::string login = "admin\r\n";
  ::send(fd, login.data(), login.size(), MSG_NOSIGNAL);
  ASSERT_NE(ReadUntil(fd, "> ").find("> "), std::string::npos);
  const long before = sim.ResidentKb();
  ASSERT_GT(before, 0);

  // 32 MB in one line: thrown away as it comes, then answered at its end.
  constexpr std::size_t kFloodBytes = 32u << 20;
  const std::string block(64 * 1024, 'x');
  for (std::size_t sent = 0; sent < kFloodBytes; sent += block.size()) {
    ASSERT_EQ(::send(fd, block.data(), block.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(block.size()));
  }
  const std::string end = "\r\n@close\r\n";
  ::send(fd, end.data(), end.size(), MSG_NOSIGNAL);
  EXPECT_NE(ReadUntil(fd, "@close").find("ERROR: line too long"), std::string::npos);
  ReadUntil(fd, "the router closed");
  ::close(fd);

  const long after = sim.ResidentKb();
  EXPECT_LT(after - before, 8 * 1024)
      << "held " << before << " KB before, " << after << " KB after";
  sim.Terminate();
  EXPECT_EQ(sim.Wait(), 0);
}

TEST_F(RouterSimProgramTest, RefusesBadOptionsWithUsageStatus) {
  const std::vector<std::vector<std::string>> cases = {
      {"--listen", "0.0.0.0:0"},         // not loopback
      {"--listen", "192.168.1.1:2323"},  // not loopback
      {"--listen", "localhost:2323"},    // not a dotted quad
      {"--listen", "127.0.0.1:65536"},   // no such port
      {"--fault", "sometimes"},          // no such fault
      {"--fault", "refuse="},            // no line to refuse
      {"--password", "a", "--password-file", "f"},
      {"--password-file", (dir_ / "missing").string()},
      {"--firmware-version", "4.1 beta"},
      {"--setup", "pppoe"},  // no such set-up
  };
  for (const auto& args : cases) {
    SimProcess sim(args);
    EXPECT_EQ(sim.Wait(), 2) << args[0] << " " << args[1];
  }
}

}  // namespace
