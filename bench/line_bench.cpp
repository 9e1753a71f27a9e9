// The Line Configuration page over loopback TCP against the
// quorvik-router-sim program, on the real clock: the page's first read and
// an Apply with the normal ending, each against the floor of the fixed
// pauses it performs, and the console's CPU time per Apply.
//
//   quorvik_line_bench [--runs N]
//
// The floor is what the console itself sleeps: every pause of the channel
// (100 ms before a reply is read, 500 ms after each read, 200 ms in each
// login step), every step of the Wait window (200 ms), and the 5000 ms
// before the login after the batch. A clock that adds up the sleeps it is
// asked for measures it, so the ratio wall / floor says how much the
// router's answers, the reads and the console's own work add (goal: at
// most 1.02).
//
// The router program is started on 127.0.0.1 with a free port and stopped
// at the end; every connection goes to loopback only.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/bench_support.h"
#include "channel/command_channel.h"
#include "dialogs/line_session_state.h"
#include "dialogs/page_context.h"
#include "dialogs/unsaved_changes.h"
#include "line/cline.h"
#include "platform/clock.h"
#include "platform/settings_store.h"
#include "platform/tcp_connection.h"
#include "ui/recording_desktop.h"

namespace {

using namespace quorvik;

const char kPassword[] = "bench-pw";

// The real clock, adding up every sleep it is asked for.
class SleepCountingClock : public Clock {
 public:
  std::uint32_t NowMs() override { return clock_.NowMs(); }
  void SleepMs(std::uint32_t ms) override {
    slept += ms;
    clock_.SleepMs(ms);
  }
  double slept = 0;

 private:
  SystemClock clock_;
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

class BenchSheet : public Sheet {
 public:
  using Sheet::Sheet;
};

struct Figures {
  double wall = 0, floor = 0, cpu = 0;
  int runs = 0;
  void Add(double w, double f, double c) {
    wall += w;
    floor += f;
    cpu += c;
    ++runs;
  }
  void Print(const char* what) const {
    if (runs == 0) return;
    std::printf("%-28s wall %8.1f ms  floor %8.1f ms  ratio %.4f  console cpu %6.2f ms\n", what,
                wall / runs, floor / runs, wall / floor, cpu / runs);
  }
};

// A Routed set-up on the router's own LAN, so Apply takes the normal ending.
void FillRouted(CLINE& page) {
  Form& f = page.form();
  page.Click("protoRouted");
  f["lanIp"].boxes = {"192", "168", "1", "1"};
  f["lanMask"].boxes = {"255", "255", "255", "0"};
  f["vpi"].text = "8";
  f["vci"].text = "35";
  f["wanIp"].boxes = {"10", "1", "2", "3"};
  f["wanMask"].boxes = {"255", "255", "255", "0"};
  f["gateway"].boxes = {"10", "1", "2", "1"};
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 3;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(1, std::atoi(argv[i + 1]));
  }
  bench::BenchRouter router(kPassword);
  if (!router.running()) {
    std::fprintf(stderr, "quorvik-router-sim did not start\n");
    return 1;
  }
  TcpOptions options;
  options.connectTo = HostPort{"127.0.0.1", router.port()};
  options.loopbackOnly = true;
  TcpNetwork network(options);
  SleepCountingClock clock;
  bench::CountingReporter reporter;
  CommandChannel channel(network, clock, reporter);
  channel.SetRouterAddress("192.168.1.1");
  channel.SetRouterPassword(kPassword);

  Figures read, apply;
  for (int run = 0; run < runs; ++run) {
    RecordingDesktop desktop;
    BenchSheet sheet(desktop, "Quorvik");
    MemorySettingsStore settings;
    UnsavedChanges unsaved;
    LineSessionState session;
    PageContext context{desktop, sheet, channel, clock, settings, unsaved, session};
    CLINE page(context);
    if (!channel.ReconnectRouter(0)) {
      std::fprintf(stderr, "login to the simulated router failed\n");
      return 1;
    }

    clock.slept = 0;
    double cpu = CpuMs();
    auto start = std::chrono::steady_clock::now();
    page.OnInitDialog();
    read.Add(WallMs(start), clock.slept, CpuMs() - cpu);
    page.OnSetActive();

    FillRouted(page);
    page.OnSetActive();  // the LAN as it stands is the page's reference
    desktop.log.clear();
    clock.slept = 0;
    cpu = CpuMs();
    start = std::chrono::steady_clock::now();
    page.ApplyLineConfiguration();
    apply.Add(WallMs(start), clock.slept, CpuMs() - cpu);
    if (desktop.log.empty() || desktop.log.back() != "box Complete: Configuration Successful" ||
        reporter.shown != 0) {
      std::fprintf(stderr, "Apply did not succeed: %s\n",
                   desktop.log.empty() ? reporter.last.c_str() : desktop.log.back().c_str());
      return 1;
    }
  }
  read.Print("first read");
  apply.Print("Apply (normal ending)");
  std::printf("router cpu %.1f ms in all\n", router.Stop());
  return 0;
}
