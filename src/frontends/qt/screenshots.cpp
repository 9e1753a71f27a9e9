#include "frontends/qt/screenshots.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdlib>
#include <iostream>

#include "app/console_app.h"
#include "frontends/qt/qt_desktop.h"
#include "frontends/qt/screenshot_tour.h"
#include "platform/clock.h"
#include "platform/settings_store.h"
#include "sim/router_setups.h"
#include "sim/sim_network.h"
#include "sim/sim_router.h"

namespace quorvik {
namespace {

using shots::kPassword;
using shots::Tour;

constexpr int kWatchdogMs = 180'000;

// The offscreen platform remarks on every fixed-size window; nobody needs
// to read that during the tour.
void QuietOffscreenRemarks(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (text.startsWith(QStringLiteral("This plugin does not support"))) return;
  std::cerr << qFormatLogMessage(type, context, text).toStdString() << '\n';
}

}  // namespace

int RunScreenshotTour(const std::string& dirName) {
  qInstallMessageHandler(QuietOffscreenRemarks);
  QDir dir(QString::fromStdString(dirName));
  if (!dir.mkpath(QStringLiteral("forms"))) {
    std::cerr << "quorvik: cannot make " << dirName << "/forms\n";
    return 1;
  }
  QTemporaryDir work;
  const QString defaults = work.filePath(QStringLiteral("default.dat"));
  QFile file(defaults);
  if (!work.isValid() || !file.open(QIODevice::WriteOnly) ||
      file.write("bsp multi\nversion\n") < 0) {
    std::cerr << "quorvik: cannot write the tour's default.dat\n";
    return 1;
  }
  file.close();

  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [] {
    std::cerr << "quorvik: screenshot tour stuck; giving up\n";
    std::exit(1);
  });
  watchdog.start(kWatchdogMs);

  VirtualClock clock;
  sim::SimOptions options;
  options.password = kPassword;
  // A router in use: eight PVCs, a DHCP server, a static route, two
  // communities.
  sim::RouterState state = sim::MultiplePvcRouterState();
  const sim::RouterState demo = sim::DemoRouterState();
  state.dhcp = demo.dhcp;
  state.snmp = demo.snmp;
  state.routes.insert(state.routes.end(), demo.routes.begin(), demo.routes.end());
  state.nat.inbound = {{"ppp_device", "80", "tcp", "192.168.1.10"}};
  sim::SimRouter router(options, clock, state);
  sim::SimNetwork network(router, clock);
  MemorySettingsStore settings;
  QtDesktop desktop;
  // The channel's waits run the window's wait hook only while the tour
  // stages a refresh in progress.
  HookedClock waits(clock);
  Tour tour(desktop, dir, router, network, waits);
  desktop.SetShownObserver([&tour](const QtDesktop::Shown& shown) { tour.OnShown(shown); });
  {
    AppServices services{network,
                         waits,
                         settings,
                         nullptr,
                         defaults.toStdString(),
                         std::string("Demo router password: ") + kPassword};
    services.waitHook = &desktop.waitHook();
    ConsoleApp app(desktop, std::move(services));
    app.Run();
  }
  tour.Extras();
  return tour.Finish();
}

}  // namespace quorvik
