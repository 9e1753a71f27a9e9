// The command channel over loopback TCP against the quorvik-router-sim
// program, on the real clock: wall time of a login, wall time of a
// SendAndCollect exchange against its 600 ms floor (100 ms before the first
// read, 500 ms after it), and the CPU time the console spends per exchange.
//
//   quorvik_channel_bench [--logins N] [--exchanges N] [--hook 1]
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
#include <string>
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
  CountingReporter reporter;
  CommandChannel channel(network, clock, reporter);
  channel.SetRouterAddress("127.0.0.1");
  channel.SetRouterPassword(kPassword);

  Stats login;
  for (int i = 0; i < logins; ++i) {
    channel.DropConnection();
    const auto t = std::chrono::steady_clock::now();
    if (!channel.RouterLogin()) {
      std::fprintf(stderr, "login failed\n");
      return 1;
    }
    login.Add(WallMs(t));
  }

  const char* const commands[] = {"version\r\n", "bsp mode\r\n", "bsp line\r\n"};
  Stats exchange;
  std::size_t replyBytes = 0;
  const double cpuBefore = CpuMs();
  for (int i = 0; i < exchanges; ++i) {
    std::string reply;
    const auto t = std::chrono::steady_clock::now();
    if (!channel.SendAndCollect(commands[i % 3], reply, 5000)) {
      std::fprintf(stderr, "exchange failed\n");
      return 1;
    }
    exchange.Add(WallMs(t));
    replyBytes += reply.size();
  }
  const double cpuPerExchange = (CpuMs() - cpuBefore) / exchanges;
  channel.DropConnection();
  const double simCpu = sim.Stop();

  std::printf("login (ms, %d runs; 600 of it are pauses): mean %.1f  min %.1f  max %.1f\n", login.n,
              login.mean(), login.min, login.max);
  std::printf("SendAndCollect (ms, %d runs): mean %.1f  min %.1f  max %.1f\n", exchange.n,
              exchange.mean(), exchange.min, exchange.max);
  std::printf("  over the 600 ms floor: mean x%.4f  max x%.4f\n",
              exchange.mean() / kExchangeFloorMs, exchange.max / kExchangeFloorMs);
  std::printf("  console CPU per exchange: %.3f ms  (%.0f reply bytes each)\n", cpuPerExchange,
              static_cast<double>(replyBytes) / exchanges);
  std::printf("router simulator CPU in all: %.1f ms\n", simCpu);
  std::printf("wait hook: %s, %ld calls\n", withHook ? "on" : "off", hook.calls);
  std::printf("message boxes shown: %d\n", reporter.shown);
  return reporter.shown == 0 ? 0 : 1;
}
