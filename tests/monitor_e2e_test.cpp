// quorvik-cli monitor as a program against quorvik-router-sim: /metrics
// read by the Prometheus project's own parser, the router stopped and
// started again on the same port while the monitor runs, the history file
// over two runs, and SIGTERM.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <sstream>
#include <thread>

#include "tests/e2e_fixture.h"

namespace quorvik::e2e {
namespace {

using ::testing::HasSubstr;
using namespace std::chrono_literals;

// A program run in the background with its output in files, ended by a
// signal.
class Background {
 public:
  Background(const std::string& program, const std::vector<std::string>& args,
             const std::filesystem::path& out, const std::filesystem::path& err,
             const std::vector<std::pair<std::string, std::string>>& env = {}) {
    pid_ = ::fork();
    if (pid_ == 0) {
      ::setsid();
      const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int in = ::open("/dev/null", O_RDONLY);
      ::dup2(o, 1);
      ::dup2(e, 2);
      ::dup2(in, 0);
      for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
      std::vector<char*> argv{const_cast<char*>(program.c_str())};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(program.c_str(), argv.data());
      ::_exit(127);
    }
  }
  ~Background() {
    if (pid_ > 0) End(SIGKILL);
  }
  // Sends the signal and waits for the end: the exit status, -1 when it
  // did not exit by itself (killed after 10 s).
  int End(int signal) {
    if (pid_ <= 0) return -1;
    ::kill(pid_, signal);
    int raw = 0;
    const auto start = std::chrono::steady_clock::now();
    while (::waitpid(pid_, &raw, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() - start > 10s) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &raw, 0);
        pid_ = -1;
        return -1;
      }
      std::this_thread::sleep_for(10ms);
    }
    pid_ = -1;
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }

 private:
  pid_t pid_ = -1;
};

// Waits (at most 30 s) until check() holds.
template <class Check>
bool WaitFor(Check check) {
  const auto start = std::chrono::steady_clock::now();
  while (!check()) {
    if (std::chrono::steady_clock::now() - start > 30s) return false;
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

std::string HttpGet(std::uint16_t port, const std::string& path) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  timeval limit{10, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return {};
  }
  const std::string request = "GET " + path + " HTTP/1.1\r\nHost: localhost\r\n\r\n";
  ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  std::string answer;
  char buffer[4096];
  ssize_t n;
  while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0) answer.append(buffer, std::size_t(n));
  ::close(fd);
  return answer;
}

std::string Body(const std::string& answer) {
  const std::size_t at = answer.find("\r\n\r\n");
  return at == std::string::npos ? std::string() : answer.substr(at + 4);
}

// The value of an unlabelled sample line "NAME VALUE" in the text.
std::string Sample(const std::string& text, const std::string& name) {
  const std::size_t at = text.find('\n' + name + ' ');
  if (at == std::string::npos) return "<none>";
  const std::size_t start = at + name.size() + 2;
  return text.substr(start, text.find('\n', start) - start);
}

// Python's prometheus_client reads the file: "TYPE family type" per family
// and "sample name{labels} value" per sample, each on its line, sorted.
constexpr char kParser[] = R"(import sys
from prometheus_client.parser import text_string_to_metric_families
lines = []
for family in text_string_to_metric_families(open(sys.argv[1]).read()):
    lines.append("TYPE %s %s" % (family.name, family.type))
    lines.append("HELP %s %s" % (family.name, bool(family.documentation)))
    for s in family.samples:
        labels = ",".join("%s=%s" % kv for kv in sorted(s.labels.items()))
        lines.append("sample %s{%s} %s" % (s.name, labels, "number" if s.value == s.value else "nan"))
print("\n".join(sorted(lines)))
)";

class MonitorE2eTest : public CliTest {
 protected:
  void SetUp() override { WriteFile(file("password"), std::string(kPassword) + "\n"); }

  // quorvik-router-sim on 127.0.0.1:port (0: a free one); the port it took.
  std::uint16_t StartRouter(std::uint16_t port) {
    std::filesystem::remove(file("router.port"));
    router_ = std::make_unique<Background>(
        QUORVIK_ROUTER_SIM,
        std::vector<std::string>{"--listen", "127.0.0.1:" + std::to_string(port), "--port-file",
                                 file("router.port").string(), "--password", kPassword},
        file("router.out"), file("router.err"));
    std::uint16_t taken = 0;
    EXPECT_TRUE(WaitFor([&] {
      const std::string text = ReadFile(file("router.port"));
      if (text.empty() || text.back() != '\n') return false;
      taken = static_cast<std::uint16_t>(std::stoi(text));
      return true;
    })) << ReadFile(file("router.err"));
    return taken;
  }

  void StartMonitor(std::uint16_t routerPort, std::vector<std::string> tail) {
    std::vector<std::string> args{"--pace",          "prompt",
                                  "--connect-to",    "127.0.0.1:" + std::to_string(routerPort),
                                  "--password-file", file("password").string(),
                                  "monitor"};
    args.insert(args.end(), tail.begin(), tail.end());
    // Gone first, so that an earlier run's output is never taken for this one's.
    std::filesystem::remove(file("monitor.out"));
    std::filesystem::remove(file("monitor.err"));
    monitor_ = std::make_unique<Background>(
        QUORVIK_CLI, args, file("monitor.out"), file("monitor.err"),
        std::vector<std::pair<std::string, std::string>>{{"XDG_CONFIG_HOME", config().string()},
                                                         {"QUORVIK_LOOPBACK_ONLY", "1"}});
  }

  // The metrics port the monitor told on standard error.
  std::uint16_t MetricsPort() {
    std::uint16_t port = 0;
    EXPECT_TRUE(WaitFor([&] {
      const std::string err = ReadFile(file("monitor.err"));
      const std::string mark = "metrics on http://127.0.0.1:";
      const std::size_t at = err.find(mark);
      if (at == std::string::npos || err.find("/metrics", at + mark.size()) == std::string::npos) {
        return false;
      }
      port = static_cast<std::uint16_t>(std::stoi(err.substr(at + mark.size())));
      return true;
    })) << ReadFile(file("monitor.err"));
    return port;
  }

  std::string Metrics(std::uint16_t port) { return Body(HttpGet(port, "/metrics")); }

  std::unique_ptr<Background> router_, monitor_;
};

TEST_F(MonitorE2eTest, MetricsReadByPrometheusParserAndTheRouterComingBackByItself) {
  const std::uint16_t routerPort = StartRouter(0);
  ASSERT_NE(routerPort, 0);
  StartMonitor(routerPort, {"--interval", "0.2", "--metrics-listen", "127.0.0.1:0"});
  const std::uint16_t port = MetricsPort();
  ASSERT_NE(port, 0);
  ASSERT_TRUE(WaitFor([&] { return Sample(Metrics(port), "quorvik_dsl_link_up") == "1"; }));

  const std::string answer = HttpGet(port, "/metrics");
  EXPECT_THAT(answer, HasSubstr("\r\nContent-Type: text/plain; version=0.0.4; charset=utf-8\r\n"));
  WriteFile(file("metrics.txt"), Body(answer));
  WriteFile(file("parse.py"), kParser);
  ProcessSetup setup;
  const ProcessResult parsed = RunProcess(
      "/usr/bin/python3", {file("parse.py").string(), file("metrics.txt").string()}, setup);
  ASSERT_EQ(parsed.exitCode, 0) << parsed.err;
  EXPECT_EQ(parsed.out,
            "HELP quorvik_atm_packets True\n"
            "HELP quorvik_dsl_attenuation_db True\n"
            "HELP quorvik_dsl_last_sample_timestamp_seconds True\n"
            "HELP quorvik_dsl_link_up True\n"
            "HELP quorvik_dsl_noise_margin_db True\n"
            "HELP quorvik_dsl_output_power_dbm True\n"
            "HELP quorvik_dsl_rate_kbps True\n"
            "HELP quorvik_dsl_read_errors True\n"
            "HELP quorvik_dsl_reads True\n"
            "HELP quorvik_dsl_retrains True\n"
            "HELP quorvik_router_up True\n"
            "TYPE quorvik_atm_packets counter\n"
            "TYPE quorvik_dsl_attenuation_db gauge\n"
            "TYPE quorvik_dsl_last_sample_timestamp_seconds gauge\n"
            "TYPE quorvik_dsl_link_up gauge\n"
            "TYPE quorvik_dsl_noise_margin_db gauge\n"
            "TYPE quorvik_dsl_output_power_dbm gauge\n"
            "TYPE quorvik_dsl_rate_kbps gauge\n"
            "TYPE quorvik_dsl_read_errors counter\n"
            "TYPE quorvik_dsl_reads counter\n"
            "TYPE quorvik_dsl_retrains counter\n"
            "TYPE quorvik_router_up gauge\n"
            "sample quorvik_atm_packets_total{kind=received_bad} number\n"
            "sample quorvik_atm_packets_total{kind=received_good} number\n"
            "sample quorvik_atm_packets_total{kind=transmitted} number\n"
            "sample quorvik_dsl_attenuation_db{direction=down} number\n"
            "sample quorvik_dsl_attenuation_db{direction=up} number\n"
            "sample quorvik_dsl_last_sample_timestamp_seconds{} number\n"
            "sample quorvik_dsl_link_up{} number\n"
            "sample quorvik_dsl_noise_margin_db{direction=down} number\n"
            "sample quorvik_dsl_noise_margin_db{direction=up} number\n"
            "sample quorvik_dsl_output_power_dbm{direction=down} number\n"
            "sample quorvik_dsl_output_power_dbm{direction=up} number\n"
            "sample quorvik_dsl_rate_kbps{direction=down,path=fast} number\n"
            "sample quorvik_dsl_rate_kbps{direction=down,path=interleaved} number\n"
            "sample quorvik_dsl_rate_kbps{direction=up,path=fast} number\n"
            "sample quorvik_dsl_rate_kbps{direction=up,path=interleaved} number\n"
            "sample quorvik_dsl_read_errors_total{} number\n"
            "sample quorvik_dsl_reads_total{} number\n"
            "sample quorvik_dsl_retrains_total{} number\n"
            "sample quorvik_router_up{} number\n");
  EXPECT_THAT(HttpGet(port, "/"), ::testing::StartsWith("HTTP/1.1 404 "));

  // The router goes away: the monitor says so and goes on.
  EXPECT_EQ(router_->End(SIGTERM), 0);
  ASSERT_TRUE(WaitFor([&] { return Sample(Metrics(port), "quorvik_router_up") == "0"; }));
  EXPECT_NE(Sample(Metrics(port), "quorvik_dsl_read_errors_total"), "0");
  // Back on the same port: read again, without anyone's help.
  ASSERT_EQ(StartRouter(routerPort), routerPort);
  ASSERT_TRUE(WaitFor([&] { return Sample(Metrics(port), "quorvik_router_up") == "1"; }))
      << ReadFile(file("monitor.err"));

  EXPECT_EQ(monitor_->End(SIGTERM), 0);
  const std::string told = ReadFile(file("monitor.err"));
  EXPECT_THAT(told, HasSubstr("quorvik-cli monitor: reading the line failed"));
  EXPECT_THAT(told, HasSubstr("quorvik-cli monitor: reading the line again after "));
  // Every record written whole.
  const std::string out = ReadFile(file("monitor.out"));
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out.back(), '\n');
}

TEST_F(MonitorE2eTest, SigtermAndSigintEndItAtOnceWithStatusZero) {
  const std::uint16_t routerPort = StartRouter(0);
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    StartMonitor(routerPort, {"--interval", "30"});
    ASSERT_TRUE(WaitFor([&] { return !ReadFile(file("monitor.out")).empty(); }));
    // In the middle of its 30 s pause.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(monitor_->End(signal), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  }
}

TEST_F(MonitorE2eTest, HistoryFileLastsOverTwoRunsWithOneHeader) {
  const std::uint16_t routerPort = StartRouter(0);
  const std::string history = file("line.csv").string();
  for (int run = 0; run < 2; ++run) {
    // The second run under the program's --json: records as JSON objects.
    std::vector<std::string> args{"--pace",          "prompt",
                                  "--connect-to",    "127.0.0.1:" + std::to_string(routerPort),
                                  "--password-file", file("password").string()};
    if (run == 1) args.push_back("--json");
    for (const char* a : {"monitor", "--interval", "0.1", "--samples", "2", "--history"}) {
      args.push_back(a);
    }
    args.push_back(history);
    const ProcessResult r = Cli(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_THAT(r.out, ::testing::MatchesRegex(
                           run == 0 ? "(sample time=[^\n]+\n){2}"
                                    : "(\\{\"record\":\"sample\",\"time\":\"[^\n]+\\}\n){2}"));
  }
  const std::string csv = ReadFile(file("line.csv"));
  std::istringstream lines(csv);
  std::vector<std::string> rows;
  for (std::string line; std::getline(lines, line);) rows.push_back(line);
  ASSERT_EQ(rows.size(), 5u) << csv;
  EXPECT_EQ(rows[0],
            "time,link,down_rate_kbps,up_rate_kbps,down_noise_margin_db,"
            "up_noise_margin_db\r");
  for (std::size_t i = 1; i < rows.size(); ++i) {
    EXPECT_THAT(rows[i], ::testing::MatchesRegex("20[0-9-]+T[0-9:.]+Z,up,[0-9]+,[0-9]+,[0-9.]+,"
                                                 "[0-9.]+\r"));
  }
}

TEST_F(MonitorE2eTest, MetricsOutsideLoopbackOnlyWithAllowRemote) {
  const ProcessResult r = Cli({"monitor", "--metrics-listen", "0.0.0.0:0"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.err,
            "quorvik-cli: 0.0.0.0 is not a loopback address; give --allow-remote to serve metrics "
            "there\n");
}

}  // namespace
}  // namespace quorvik::e2e
