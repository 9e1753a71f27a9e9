// The DSL Monitoring page's refresh with the line up, over loopback TCP
// against the quorvik-router-sim program on the real clock.
//
// A refresh is four exchanges, each at least 600 ms by the channel's own
// pauses (100 ms before the first read, 500 ms after it), so 2400 ms is
// its floor. The benchmark reports the wall time of one refresh, how far
// it lies above that floor (over_floor_ms: the router's answers and the
// reads), and the console's CPU time for it (the simulated router runs in
// its own process and is not counted).
//
// The second run gives the clock and the connection a wait hook, as the Qt
// window does, and counts the hook's calls: each is a chance for the window
// to repaint, so max_repaint_gap_ms is the longest the window could go
// unpainted during a refresh.
//
// The router program is started on 127.0.0.1 with a free port and stopped
// at the end; every connection goes to loopback only.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "channel/channel_reporter.h"
#include "channel/command_channel.h"
#include "monitor/cmonitor.h"
#include "platform/clock.h"
#include "platform/tcp_connection.h"
#include "platform/wait_hook.h"
#include "ui/recording_desktop.h"

extern char** environ;

namespace quorvik {
namespace {

constexpr double kFloorMs = 4 * 600;
constexpr char kPassword[] = "bench";

// The router program, running until this object goes.
class RouterProcess {
 public:
  RouterProcess() {
    char pattern[] = "/tmp/quorvik-monitor-bench-XXXXXX";
    if (!mkdtemp(pattern)) return;
    dir_ = pattern;
    const std::string portFile = (dir_ / "port").string();
    std::vector<std::string> args = {QUORVIK_ROUTER_SIM_PATH,
                                     "--listen",
                                     "127.0.0.1:0",
                                     "--port-file",
                                     portFile,
                                     "--password",
                                     kPassword};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Its "listening on" line would land in the middle of the report.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
      pid_ = -1;
      return;
    }
    // The program writes the port file once it listens.
    for (int i = 0; i < 500 && !port_; ++i) {
      std::ifstream in(portFile);
      unsigned port = 0;
      if (in >> port && port > 0 && port < 65536)
        port_ = static_cast<std::uint16_t>(port);
      else
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  ~RouterProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status = 0;
      waitpid(pid_, &status, 0);
    }
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }
  RouterProcess(const RouterProcess&) = delete;
  RouterProcess& operator=(const RouterProcess&) = delete;

  std::optional<std::uint16_t> port() const { return port_; }

 private:
  std::filesystem::path dir_;
  pid_t pid_ = -1;
  std::optional<std::uint16_t> port_;
};

class CountingReporter : public ChannelReporter {
 public:
  void ShowMessage(const std::string& text, const std::string&) override {
    last = text;
    ++shown;
  }
  void ShowPossibleErrors() override {
    last = "Possible Errors";
    ++shown;
  }
  int shown = 0;
  std::string last;
};

// Stands in for a front end's wait hook: notes when the platform gives the
// window a chance to repaint, and the longest stretch without one.
class GapHook : public WaitHook {
 public:
  void DuringWait() override {
    const auto now = std::chrono::steady_clock::now();
    if (last_) {
      maxGapMs =
          std::max(maxGapMs, std::chrono::duration<double, std::milli>(now - *last_).count());
    }
    last_ = now;
    ++calls;
  }
  void Restart() { last_.reset(); }
  double maxGapMs = 0;
  long calls = 0;

 private:
  std::optional<std::chrono::steady_clock::time_point> last_;
};

// One refresh per iteration. With `hooked`, the clock and the connection get
// a wait hook, as under the Qt window, and the benchmark also reports how
// often the window could repaint during a refresh and the longest gap.
void RunRefreshes(benchmark::State& state, bool hooked) {
  RouterProcess router;
  if (!router.port()) {
    state.SkipWithError("quorvik-router-sim did not start");
    return;
  }
  GapHook hook;
  TcpOptions options;
  options.connectTo = HostPort{"127.0.0.1", *router.port()};
  options.loopbackOnly = true;
  options.waitHook = hooked ? &hook : nullptr;
  TcpNetwork network(options);
  SystemClock clock(hooked ? &hook : nullptr);
  CountingReporter reporter;
  CommandChannel channel(network, clock, reporter);
  channel.SetRouterAddress("127.0.0.1");
  channel.SetRouterPassword(kPassword);
  RecordingDesktop desktop;
  CMONITOR page(desktop, channel);
  if (!channel.RouterLogin()) {
    state.SkipWithError("login to the simulated router failed");
    return;
  }
  page.OnInitDialog();

  double wallMs = 0;
  double worstGapMs = 0;
  long hookCalls = 0;
  for (auto _ : state) {
    hook.Restart();
    hook.maxGapMs = 0;
    hook.calls = 0;
    const auto start = std::chrono::steady_clock::now();
    page.RefreshStatus();
    wallMs +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    worstGapMs = std::max(worstGapMs, hook.maxGapMs);
    hookCalls += hook.calls;
    if (reporter.shown != 0 || page.form()["linkStatus"].text != "Alive" ||
        page.form()["txVci"].text.empty()) {
      state.SkipWithError(("refresh did not read the line: " + reporter.last).c_str());
      break;
    }
  }
  const double perRefresh = state.iterations() ? wallMs / state.iterations() : 0;
  state.counters["floor_ms"] = kFloorMs;
  state.counters["over_floor_ms"] = perRefresh - kFloorMs;
  state.counters["samples"] = static_cast<double>(page.history().samples().size());
  if (hooked && state.iterations()) {
    state.counters["repaints_per_refresh"] =
        static_cast<double>(hookCalls) / static_cast<double>(state.iterations());
    state.counters["max_repaint_gap_ms"] = worstGapMs;
  }
  channel.DropConnection();
}

void BM_RefreshWithLineUp(benchmark::State& state) {
  RunRefreshes(state, false);
}
void BM_RefreshWithLineUpUnderWindow(benchmark::State& state) {
  RunRefreshes(state, true);
}

BENCHMARK(BM_RefreshWithLineUp)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Iterations(8);
BENCHMARK(BM_RefreshWithLineUpUnderWindow)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Iterations(8);

}  // namespace
}  // namespace quorvik

BENCHMARK_MAIN();
