// The command channel over loopback TCP against the quorvik-router-sim
// program, on the real clock, in the fixed pace, the prompt pace or both
// side by side: wall time of a login, wall time of a SendAndCollect
// exchange (in the fixed pace against its 600 ms floor: 100 ms before the
// first read, 500 ms after it), and the CPU time the console spends per
// exchange. In the prompt pace each is also set against the router's own
// answering time: the same login and lines typed over a plain loopback
// connection without the console, each read up to the router's prompt.
//
//   quorvik_channel_bench [--logins N] [--exchanges N] [--hook 1]
//                         [--pace fixed|prompt|both]      (default: both)
//   quorvik_channel_bench --quick       (one login, three exchanges: CI
//                                        checks that it still runs)
//
// With --hook 1 the clock and the connection run an empty wait hook, as
// under a front end that repaints during waits (sleeps and polls are then
// cut into slices of kWaitSliceMs).
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_support.h"
#include "channel/command_channel.h"
#include "platform/clock.h"
#include "platform/tcp_connection.h"
#include "platform/wait_hook.h"

namespace {

using quorvik::CommandChannel;
using quorvik::HostPort;
using quorvik::SystemClock;
using quorvik::TcpNetwork;
using quorvik::TcpOptions;
using quorvik::bench::CountingReporter;

constexpr double kExchangeFloorMs = 600.0;
const char kPassword[] = "bench-pw";

class EmptyHook : public quorvik::WaitHook {
 public:
  void DuringWait() override { ++calls; }
  long calls = 0;
};

double CpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

double WallMs(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since)
      .count();
}

struct Stats {
  double min = 1e300, max = 0, sum = 0;
  int n = 0;
  void Add(double v) {
    min = std::min(min, v);
    max = std::max(max, v);
    sum += v;
    ++n;
  }
  double mean() const { return n ? sum / n : 0; }
};

struct PaceFigures {
  Stats login, exchange;
  double cpuPerExchange = 0;
  std::size_t replyBytes = 0;
  int boxes = 0;
};

const char* const kCommands[] = {"version\r\n", "bsp mode\r\n", "bsp line\r\n"};

// Logins, then exchanges, on one channel in `pace`; nullopt when one failed.
std::optional<PaceFigures> Run(quorvik::Pace pace, TcpNetwork& network, SystemClock& clock,
                               int logins, int exchanges) {
  CountingReporter reporter;
  CommandChannel channel(network, clock, reporter);
  channel.SetRouterAddress("127.0.0.1");
  channel.SetRouterPassword(kPassword);
  channel.SetPace(pace);
  PaceFigures f;
  for (int i = 0; i < logins; ++i) {
    channel.DropConnection();
    const auto t = std::chrono::steady_clock::now();
    if (!channel.RouterLogin()) {
      std::fprintf(stderr, "login failed\n");
      return std::nullopt;
    }
    f.login.Add(WallMs(t));
  }
  const double cpuBefore = CpuMs();
  for (int i = 0; i < exchanges; ++i) {
    std::string reply;
    const auto t = std::chrono::steady_clock::now();
    if (!channel.SendAndCollect(kCommands[i % 3], reply, 5000)) {
      std::fprintf(stderr, "exchange failed\n");
      return std::nullopt;
    }
    f.exchange.Add(WallMs(t));
    f.replyBytes += reply.size();
  }
  f.cpuPerExchange = (CpuMs() - cpuBefore) / std::max(1, exchanges);
  channel.DropConnection();
  f.boxes = reporter.shown;
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  int logins = 5;
  int exchanges = 20;
  bool withHook = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--quick") == 0) {
      logins = 1;
      exchanges = 3;
    } else if (i + 1 < argc) {
      if (std::strcmp(argv[i], "--logins") == 0) logins = std::max(1, std::atoi(argv[i + 1]));
      if (std::strcmp(argv[i], "--exchanges") == 0) {
        exchanges = std::max(1, std::atoi(argv[i + 1]));
      }
      if (std::strcmp(argv[i], "--hook") == 0) withHook = std::atoi(argv[i + 1]) != 0;
      ++i;
    }
  }
  const std::vector<quorvik::Pace> paces = quorvik::bench::PacesFromArguments(argc, argv);
  if (paces.empty()) {
    std::fprintf(stderr, "--pace takes fixed, prompt or both\n");
    return 2;
  }

  quorvik::bench::BenchRouter sim(kPassword);
  if (!sim.running()) {
    std::fprintf(stderr, "quorvik-router-sim did not start\n");
    return 1;
  }
  EmptyHook hook;
  TcpOptions options;
  options.waitHook = withHook ? &hook : nullptr;
  options.connectTo = HostPort{"127.0.0.1", sim.port()};
  options.loopbackOnly = true;  // whatever the environment says
  TcpNetwork network(options);
  SystemClock clock(withHook ? &hook : nullptr);

  std::vector<std::pair<quorvik::Pace, PaceFigures>> runs;
  for (const quorvik::Pace pace : paces) {
    const std::optional<PaceFigures> f = Run(pace, network, clock, logins, exchanges);
    if (!f) return 1;
    runs.emplace_back(pace, *f);
  }
  const std::optional<quorvik::bench::RouterRoundTrips> router =
      quorvik::bench::RouterRoundTrips::Measure(
          sim.port(), kPassword,
          std::vector<std::string>(std::begin(kCommands), std::end(kCommands)));
  const double simCpu = sim.Stop();
  if (!router) {
    std::fprintf(stderr, "the router's own round trips could not be measured\n");
    return 1;
  }

  int boxes = 0;
  for (const auto& [pace, f] : runs) {
    const bool fixed = pace == quorvik::Pace::kFixed;
    std::printf("%s pace\n", std::string(quorvik::PaceName(pace)).c_str());
    std::printf("  login (ms, %d runs%s): mean %.2f  min %.2f  max %.2f", f.login.n,
                fixed ? "; 600 of it are pauses" : "", f.login.mean(), f.login.min, f.login.max);
    if (!fixed)
      std::printf("  router's own %.2f: x%.2f", router->loginMs, f.login.mean() / router->loginMs);
    std::printf("\n  SendAndCollect (ms, %d runs): mean %.2f  min %.2f  max %.2f", f.exchange.n,
                f.exchange.mean(), f.exchange.min, f.exchange.max);
    if (fixed) {
      std::printf("  over the 600 ms floor: mean x%.4f  max x%.4f",
                  f.exchange.mean() / kExchangeFloorMs, f.exchange.max / kExchangeFloorMs);
    } else {
      std::printf("  router's own %.3f: x%.2f", router->lineMs, f.exchange.mean() / router->lineMs);
    }
    std::printf("\n  console CPU per exchange: %.3f ms  (%.0f reply bytes each)\n",
                f.cpuPerExchange, static_cast<double>(f.replyBytes) / f.exchange.n);
    boxes += f.boxes;
  }
  if (runs.size() == 2) {
    const PaceFigures& fixed = runs[0].second;
    const PaceFigures& prompt = runs[1].second;
    std::printf("prompt / fixed: login %.2f%%  exchange %.2f%%\n",
                100 * prompt.login.mean() / fixed.login.mean(),
                100 * prompt.exchange.mean() / fixed.exchange.mean());
  }
  std::printf("router simulator CPU in all: %.1f ms\n", simCpu);
  std::printf("wait hook: %s, %ld calls\n", withHook ? "on" : "off", hook.calls);
  std::printf("message boxes shown: %d\n", boxes);
  return boxes == 0 ? 0 : 1;
}
