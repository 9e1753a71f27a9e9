// quorvik-cli snapshot's read of the demo router over loopback TCP against
// the quorvik-router-sim program, on the real clock: the login and the read
// of every page (ReadRouterSnapshot), against the floor of the fixed pauses
// those exchanges take; then a restore of that snapshot on the router with
// one route replaced (the read, the Route Table's Remove and Add, the save).
//
//   export QUORVIK_LOOPBACK_ONLY=1
//   build/default/bin/quorvik_snapshot_bench [--runs N] [--quick]
//                                  (N defaults to 3; --quick: one run each)
//
// The floor is what the console itself sleeps: 200 ms in each login step,
// 100 ms before a reply is read and 500 ms after each read that did not
// complete it, each list read's pause. A clock that adds up the sleeps it
// is asked for measures it, so the ratio wall / floor says how much the
// router's answers, the reads and the console's own work add (goal: at
// most 1.02). Console CPU is this process's user and system time.
//
// A run whose read fails, or whose snapshot differs from the first run's,
// says so and exits with status 1: its figures would measure a failure.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/quiet_desktop.h"
#include "app/restore_router.h"
#include "app/snapshot_reader.h"
#include "bench/bench_support.h"
#include "channel/command_channel.h"
#include "platform/tcp_connection.h"

namespace {

using namespace quorvik;

const char kPassword[] = "bench-pw";

TcpOptions Loopback(std::uint16_t port) {
  TcpOptions options;
  options.connectTo = HostPort{"127.0.0.1", port};
  options.loopbackOnly = true;
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 3;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--quick") == 0) runs = 1;
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    }
  }
  bench::BenchRouter router(kPassword, {"--setup", "demo"});
  if (!router.running()) {
    std::fprintf(stderr, "quorvik-router-sim did not start\n");
    return 1;
  }
  TcpNetwork network(Loopback(router.port()));
  bench::SleepCountingClock clock;

  std::string first;
  double wall = 0, floor = 0, cpu = 0, worst = 0;
  for (int run = 0; run < runs; ++run) {
    MessageLog log;
    CommandChannel channel(network, clock, log);
    channel.SetRouterAddress("192.168.1.1");
    channel.SetRouterPassword(kPassword);
    const double slept = clock.slept, cpuBefore = bench::CpuMs();
    const auto start = std::chrono::steady_clock::now();
    const bool loggedIn = channel.RouterLogin();
    const SnapshotReading reading =
        loggedIn ? ReadRouterSnapshot(channel, clock, log, Secrets::kMasked) : SnapshotReading{};
    const double w =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    channel.DropConnection();
    if (!reading.snapshot) {
      std::fprintf(stderr, "run %d: the snapshot failed (%s: %s); no figures\n", run + 1,
                   loggedIn ? reading.failedSection.c_str() : "login",
                   log.count() > 0 ? log.messages().front().c_str() : "");
      return 1;
    }
    const std::string text = FormatSnapshot(*reading.snapshot);
    if (run == 0) first = text;
    if (text != first) {
      std::fprintf(stderr, "run %d: the snapshot differs from the first run's; no figures\n",
                   run + 1);
      return 1;
    }
    const double f = clock.slept - slept;
    wall += w;
    floor += f;
    cpu += bench::CpuMs() - cpuBefore;
    worst = std::max(worst, w / f);
  }
  std::printf("%d runs\n", runs);
  std::printf("%-44s %9s %9s %8s %8s %9s\n", "operation (mean of runs)", "wall ms", "floor ms",
              "ratio", "worst", "cpu ms");
  std::printf("%-44s %9.1f %9.1f %8.4f %8.4f %9.2f\n", "snapshot of the demo router", wall / runs,
              floor / runs, wall / floor, worst, cpu / runs);

  // The restore: each run replaces the demo router's route, then restores.
  std::string error;
  const std::optional<Snapshot> file = ParseSnapshot(first, error);
  double rWall = 0, rFloor = 0, rCpu = 0, rWorst = 0;
  for (int run = 0; run < runs && file; ++run) {
    MessageLog log;
    CommandChannel channel(network, clock, log);
    channel.SetRouterAddress("192.168.1.1");
    channel.SetRouterPassword(kPassword);
    std::string reply;
    if (!channel.RouterLogin() ||
        !channel.TrySendAndCollect("ip route delete office\r\n", reply, 5000) ||
        !channel.TrySendAndCollect("ip route add lab 10.2.0.0 192.168.1.253 ff:ff:ff:0\r\n",
                                   reply, 5000)) {
      std::fprintf(stderr, "run %d: the route could not be replaced; no figures\n", run + 1);
      return 1;
    }
    channel.DropConnection();
    const double slept = clock.slept, cpuBefore = bench::CpuMs();
    const auto start = std::chrono::steady_clock::now();
    std::ostringstream records;
    RestoreDesktop desktop(log, records);
    const bool loggedIn = channel.RouterLogin();
    const RestoreResult result =
        loggedIn ? RestoreRouter(channel, clock, log, desktop, *file, RestoreOptions{})
                 : RestoreResult{};
    const double w =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    channel.DropConnection();
    if (!result.ok || result.changed != std::vector<std::string>{"Route Table"} || !result.saved) {
      std::fprintf(stderr, "run %d: the restore failed (%s); no figures\n", run + 1,
                   result.ok ? "not the one change expected" : RestoreFailureText(result).c_str());
      return 1;
    }
    const double f = clock.slept - slept;
    rWall += w;
    rFloor += f;
    rCpu += bench::CpuMs() - cpuBefore;
    rWorst = std::max(rWorst, w / f);
  }
  if (!file) {
    std::fprintf(stderr, "the snapshot does not parse (%s); no figures\n", error.c_str());
    return 1;
  }
  std::printf("%-44s %9.1f %9.1f %8.4f %8.4f %9.2f\n", "restore changing one route", rWall / runs,
              rFloor / runs, rWall / rFloor, rWorst, rCpu / runs);
  std::printf("router cpu %.1f ms in all\n", router.Stop());
  return 0;
}
