// The page bench's link to a simulated router, and its stopwatch.
#pragma once

#include <chrono>
#include <cstdint>

#include "bench/bench_support.h"
#include "bench/page_figures.h"
#include "channel/command_channel.h"
#include "channel/pace.h"
#include "platform/tcp_connection.h"

namespace quorvik::bench {

inline constexpr char kBenchPassword[] = "bench-pw";

// One simulated router and the console's channel to it over loopback TCP.
struct RouterLink {
  RouterLink(const char* setUp, Pace pace)
      : router(kBenchPassword, {"--setup", setUp}), network(Options(router.port())) {
    channel.SetRouterAddress("192.168.1.1");
    channel.SetRouterPassword(kBenchPassword);
    channel.SetPace(pace);
  }
  static TcpOptions Options(std::uint16_t port) {
    TcpOptions options;
    options.connectTo = HostPort{"127.0.0.1", port};
    options.loopbackOnly = true;
    return options;
  }

  bench::BenchRouter router;
  TcpNetwork network;
  bench::CountingNetwork counted{network};
  SleepCountingClock clock;
  bench::CountingReporter reporter;
  CommandChannel channel{counted, clock, reporter};
};

// Wall time, sleeps, CPU time, lines and logins from its construction on.
class Stopwatch {
 public:
  explicit Stopwatch(const RouterLink& link)
      : link_(link),
        slept_(link.clock.slept),
        cpu_(CpuMs()),
        lines_(link.counted.lines),
        logins_(link.counted.connects),
        start_(std::chrono::steady_clock::now()) {}
  void AddTo(Figures& figures) const {
    const double wall =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_)
            .count();
    figures.Add(wall, link_.clock.slept - slept_, CpuMs() - cpu_, link_.counted.lines - lines_,
                link_.counted.connects - logins_);
  }

 private:
  const RouterLink& link_;
  double slept_, cpu_;
  long lines_, logins_;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace quorvik::bench
