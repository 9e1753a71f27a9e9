// The time from a click during the DSL Monitoring page's timer refresh to
// the click's handler, in the Qt window, over loopback TCP against the
// quorvik-router-sim program on the real clock (offscreen).
//
// Each sample fires the page's timer and clicks "History..." at a point of
// the refresh (spread over its 2.4 s): the click is injected the moment Qt
// takes it, at the first wait slice after its due time, as a person's click
// arrives between two slices of a wait. The figure is measured from that
// due time to the handler's first line, so the wait for the next slice is
// counted. The refresh runs in the background (the window's normal case).
// For comparison: how long the same clicks would wait behind a refresh that
// holds input until it ends, as a person's own action does (the time from
// each due time to the refresh's end; offscreen, a test's click cannot be
// held, so none is made).
//
//   quorvik_click_bench [SAMPLES]     (default 12 of each)
//
// The router program is started on 127.0.0.1 with a free port and stopped
// at the end; every connection goes to loopback only.
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "channel/command_channel.h"
#include "dialogs/router_session.h"
#include "frontends/qt/form_renderer.h"
#include "frontends/qt/qt_desktop.h"
#include "frontends/qt/sheet_window.h"
#include "monitor/monitor_page.h"
#include "platform/clock.h"
#include "platform/tcp_connection.h"
#include "ui/dialog.h"

namespace quorvik {
namespace {

using Clock = std::chrono::steady_clock;
constexpr char kPassword[] = "bench";

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// The page, its refresh in the background or not.
class BenchMonitor : public MonitorPage {
 public:
  using MonitorPage::MonitorPage;
  bool TimerIsBackground() const override { return background; }
  bool background = true;
};

class BenchSheet : public Sheet {
 public:
  BenchSheet(Desktop& desktop, CommandChannel& channel)
      : Sheet(desktop, "Quorvik"), router(channel), monitor(desktop, router) {
    AddPage(monitor);
  }
  RouterSession router;
  BenchMonitor monitor;
};

struct Figures {
  std::vector<double> ms;
  int missed = 0;  // clicks whose handler never ran
};

void Print(const char* name, Figures f) {
  if (f.ms.empty()) {
    std::printf("%-42s no samples (%d missed)\n", name, f.missed);
    return;
  }
  std::sort(f.ms.begin(), f.ms.end());
  const double mean = std::accumulate(f.ms.begin(), f.ms.end(), 0.0) / double(f.ms.size());
  std::printf("%-42s n=%zu  median %7.1f ms  mean %7.1f ms  max %7.1f ms  missed %d\n", name,
              f.ms.size(), f.ms[f.ms.size() / 2], mean, f.ms.back(), f.missed);
}

int Run(int samples) {
  bench::BenchRouter router(kPassword);
  if (!router.running()) {
    std::fprintf(stderr, "quorvik-router-sim did not start\n");
    return 1;
  }
  QtDesktop desktop;
  TcpOptions options;
  options.connectTo = HostPort{"127.0.0.1", router.port()};
  options.loopbackOnly = true;
  options.waitHook = &desktop.waitHook();
  TcpNetwork network(options);
  SystemClock clock(&desktop.waitHook());
  bench::CountingReporter reporter;
  CommandChannel channel(network, clock, reporter);
  channel.SetWaitHook(&desktop.waitHook());
  channel.SetRouterAddress("127.0.0.1");
  channel.SetRouterPassword(kPassword);
  if (!channel.RouterLogin()) {
    std::fprintf(stderr, "login to the simulated router failed\n");
    return 1;
  }
  BenchSheet sheet(desktop, channel);
  BenchMonitor& page = sheet.monitor;
  Clock::time_point due;
  bool handled = false;
  Figures figures[2];
  int current = 0;
  const auto showChart = page.form()["history"].onClick;
  page.form()["history"].onClick = [&] {
    figures[current].ms.push_back(Ms(Clock::now() - due));
    handled = true;
    showChart();
  };

  desktop.SetShownObserver([&](const QtDesktop::Shown& shown) {
    if (shown.kind == QtDesktop::WindowKind::kChart) shown.window->hide();
    if (shown.kind != QtDesktop::WindowKind::kSheet) return;
    QTimer::singleShot(0, shown.window, [&] {
      auto* history =
          qobject_cast<QPushButton*>(desktop.sheetWindow()->page(0).WidgetOf("history"));
      for (current = 0; current < 2; ++current) {
        page.background = current == 0;
        for (int i = 0; i < samples; ++i) {
          // Spread over the refresh, which lasts about 2400 ms.
          const int offsetMs = 60 + (2200 * i) / std::max(1, samples - 1);
          handled = false;
          const Clock::time_point start = Clock::now();
          due = start + std::chrono::milliseconds(offsetMs);
          if (!page.background) {
            desktop.FireTimerNow(page);
            figures[current].ms.push_back(Ms(Clock::now() - due));
            continue;
          }
          QTimer::singleShot(offsetMs, Qt::PreciseTimer, history,
                             [history] { QTest::mouseClick(history, Qt::LeftButton); });
          desktop.FireTimerNow(page);
          // A click that came after the refresh: its handler runs at once.
          while (!handled && Clock::now() - start < std::chrono::seconds(10)) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
          }
          if (!handled) ++figures[current].missed;
        }
      }
      desktop.gate().Run([&] { sheet.End(); });
    });
  });
  desktop.RunSheet(sheet);
  channel.DropConnection();
  std::printf("click during a DSL refresh to its handler (goal: under 100 ms)\n");
  Print("background refresh (the window)", figures[0]);
  Print("held until the refresh ends (comparison)", figures[1]);
  std::printf("boxes shown: %d\n", reporter.shown);
  return reporter.shown == 0 && figures[0].missed == 0 ? 0 : 1;
}

}  // namespace
}  // namespace quorvik

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The offscreen platform remarks on every raise of the chart window.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
    if (!text.startsWith(QStringLiteral("This plugin does not support"))) {
      std::fprintf(stderr, "%s\n", qPrintable(text));
    }
  });
  QApplication app(argc, argv);
  const int samples = argc > 1 ? std::max(2, std::atoi(argv[1])) : 12;
  return quorvik::Run(samples);
}
