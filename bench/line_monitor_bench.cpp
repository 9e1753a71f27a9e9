// quorvik-cli monitor's loop (RunMonitor) against the quorvik-router-sim
// program over loopback TCP, in the prompt pace with a 1 ms interval, with
// the history file, the metrics and the JSON records on: the console's CPU
// time per sample (the router runs in its own process and is not counted)
// and the memory it holds (resident set) after 1,000 and after 10,000
// samples. Goals: under 1 ms of CPU per sample; memory flat.
//
//   build/default/bin/quorvik_line_monitor_bench [--quick]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <ostream>
#include <streambuf>
#include <string>

#include "bench/bench_support.h"
#include "channel/command_channel.h"
#include "frontends/text/monitor_command.h"
#include "monitor/line_metrics.h"
#include "platform/clock.h"
#include "platform/tcp_connection.h"

namespace quorvik {
namespace {

constexpr char kPassword[] = "bench";

double CpuMs() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

// The resident set in KB, from /proc/self/statm.
long ResidentKb() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

}  // namespace
}  // namespace quorvik

int main(int argc, char** argv) {
  using namespace quorvik;
  const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
  const std::uint64_t total = quick ? 200 : 10000;
  const std::uint64_t early = quick ? 20 : 1000;

  bench::BenchRouter router(kPassword);
  if (!router.running()) {
    std::fprintf(stderr, "quorvik-router-sim did not start\n");
    return 1;
  }
  bench::ScratchDir dir;
  TcpOptions tcp;
  tcp.connectTo = HostPort{"127.0.0.1", router.port()};
  tcp.loopbackOnly = true;
  TcpNetwork network(tcp);
  SystemClock clock;
  MonitorReporter log;
  CommandChannel channel(network, clock, log);
  channel.SetRouterAddress("192.168.1.1");
  channel.SetRouterPassword(kPassword);
  channel.SetPace(Pace::kPrompt);

  LineMetrics metrics;
  NullBuffer nothing;
  std::ostream out(&nothing);
  MonitorRequest request;
  request.intervalMs = 1;
  request.json = true;
  request.history = dir.path() / "line.csv";

  std::uint64_t taken = 0;
  double cpuAtEarly = 0, cpuStart = 0;
  long rssEarly = 0;
  std::chrono::steady_clock::time_point wallStart, wallEarly;
  MonitorHooks hooks;
  hooks.metrics = &metrics;
  // Called at every pause: the samples so far are the reads the metrics count.
  hooks.stopRequested = [&] {
    const std::uint64_t reads = metrics.reads();
    if (reads != taken) {
      taken = reads;
      if (taken == early) {
        cpuAtEarly = CpuMs();
        rssEarly = ResidentKb();
        wallEarly = std::chrono::steady_clock::now();
      }
    }
    // A metrics scrape now and then, as Prometheus would make.
    if (taken % 100 == 0) (void)metrics.Text();
    return false;
  };
  request.samples = total;
  cpuStart = CpuMs();
  wallStart = std::chrono::steady_clock::now();
  RunMonitor(channel, clock, log, request, hooks, out, std::cerr);
  const double cpuEnd = CpuMs();
  const auto wallEnd = std::chrono::steady_clock::now();
  const long rssEnd = ResidentKb();
  const double later = double(total - early);
  const double cpuPerSample = (cpuEnd - cpuAtEarly) / later;
  const double wallPerSample =
      std::chrono::duration<double, std::milli>(wallEnd - wallEarly).count() / later;
  std::printf("samples=%llu read_errors=%llu\n", static_cast<unsigned long long>(metrics.reads()),
              static_cast<unsigned long long>(metrics.readErrors()));
  std::printf("cpu_ms_per_sample=%.3f (goal < 1) wall_ms_per_sample=%.3f first_%llu_cpu_ms=%.1f\n",
              cpuPerSample, wallPerSample, static_cast<unsigned long long>(early),
              cpuAtEarly - cpuStart);
  std::printf("rss_kb_after_%llu=%ld rss_kb_after_%llu=%ld growth_kb=%ld\n",
              static_cast<unsigned long long>(early), rssEarly,
              static_cast<unsigned long long>(total), rssEnd, rssEnd - rssEarly);
  (void)wallStart;
  router.Stop();
  return metrics.reads() == total && metrics.readErrors() == 0 ? 0 : 1;
}
