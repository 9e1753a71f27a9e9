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
//
//   build/default/bin/quorvik_monitor_bench [--quick] [benchmark options]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_support.h"
#include "bench/benchmark_runs.h"
#include "channel/command_channel.h"
#include "dialogs/router_session.h"
#include "monitor/monitor_page.h"
#include "platform/clock.h"
#include "platform/tcp_connection.h"
#include "platform/wait_hook.h"
#include "ui/testing/recording_desktop.h"

namespace quorvik {
namespace {

constexpr double kFloorMs = 4 * 600;
constexpr char kPassword[] = "bench";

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
  bench::BenchRouter router(kPassword);
  if (!router.running()) {
    state.SkipWithError("quorvik-router-sim did not start");
    return;
  }
  GapHook hook;
  TcpOptions options;
  options.connectTo = HostPort{"127.0.0.1", router.port()};
  options.loopbackOnly = true;
  options.waitHook = hooked ? &hook : nullptr;
  TcpNetwork network(options);
  SystemClock clock(hooked ? &hook : nullptr);
  bench::CountingReporter reporter;
  CommandChannel channel(network, clock, reporter);
  channel.SetRouterAddress("127.0.0.1");
  channel.SetRouterPassword(kPassword);
  RecordingDesktop desktop;
  RouterSession session(channel);
  MonitorPage page(desktop, session);
  if (!channel.RouterLogin()) {
    state.SkipWithError("login to the simulated router failed");
    return;
  }
  page.Opened();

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

}  // namespace
}  // namespace quorvik

// --quick: one refresh of each kind, to check that they still run (CI runs
// it; its figures mean little).
int main(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  const auto quick = std::find_if(args.begin(), args.end(),
                                  [](const char* a) { return std::strcmp(a, "--quick") == 0; });
  const int iterations = quick != args.end() ? 1 : 8;
  if (quick != args.end()) args.erase(quick);
  const struct {
    const char* name;
    bool hooked;
  } kinds[] = {{"BM_RefreshWithLineUp", false}, {"BM_RefreshWithLineUpUnderWindow", true}};
  for (const auto& kind : kinds) {
    const bool hooked = kind.hooked;
    benchmark::RegisterBenchmark(
        kind.name, [hooked](benchmark::State& state) { quorvik::RunRefreshes(state, hooked); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MeasureProcessCPUTime()
        ->Iterations(iterations);
  }
  return quorvik::bench::RunRegisteredBenchmarks(std::move(args));
}
