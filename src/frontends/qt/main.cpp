// quorvik: the Quorvik router console as a Qt desktop program.
//   quorvik [--connect-to HOST:PORT] [--transcript FILE] [--pace prompt|fixed]
//   quorvik --demo        against a simulated router on 127.0.0.1
//   quorvik --screenshots DIR   (hidden) the screenshot tour, offscreen
// The command line is read before any window-system connection is made, so
// --help and --version work without a display. Options Qt knows (-platform,
// -style, ...) pass through to Qt.
#include <CLI/CLI.hpp>
#include <QApplication>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/console_app.h"
#include "app/pace_setting.h"
#include "channel/transcript.h"
#include "frontends/qt/artwork.h"
#include "frontends/qt/focus_style.h"
#include "frontends/qt/qt_desktop.h"
#include "frontends/qt/screenshots.h"
#include "monitor/history_file.h"
#include "monitor/line_history.h"
#include "platform/clock.h"
#include "platform/escape.h"
#include "platform/settings_store.h"
#include "platform/tcp_connection.h"
#include "sim/demo_router.h"

namespace quorvik {
namespace {

constexpr int kExitUsage = 2;

// The message may quote what the user typed: escaped, as quorvik-cli's
// records are, so that no byte of it reaches the terminal raw.
int UsageError(const std::string& message) {
  std::cerr << "quorvik: " << EscapeBytes(message) << '\n';
  return kExitUsage;
}

struct Options {
  std::string connectTo;
  std::string transcript;
  std::string screenshots;
  bool demo = false;
  std::string demoSetUp = "demo";
  std::string pace;
  bool version = false;
};

int Main(int argc, char** argv) {
  Options options;
  CLI::App cli{"quorvik: the Quorvik router console, a desktop window", "quorvik"};
  cli.allow_extras();
  cli.add_option("--connect-to", options.connectTo,
                 "make every router connection to HOST:PORT, whatever the router address")
      ->type_name("HOST:PORT");
  cli.add_option("--transcript", options.transcript,
                 "record every byte sent to and received from the router in FILE")
      ->type_name("FILE");
  cli.add_flag("--demo", options.demo,
               "run against a simulated router on 127.0.0.1 with a random password (shown on "
               "the Log In dialog); the saved router address is neither read nor changed");
  cli.add_option("--demo-setup", options.demoSetUp,
                 "with --demo: the demo router's set-up, demo (PPPoE over 8/35 with NAT, two "
                 "inbound rules, a DHCP server, a static route and two SNMP communities) or "
                 "multi-pvc (eight PVCs); pppoe is another name for demo")
      ->type_name("SETUP")
      ->check(CLI::IsMember({"demo", "pppoe", "multi-pvc"}));
  cli.add_option("--pace", options.pace,
                 "for this run: prompt (an exchange ends as soon as the router's prompt is "
                 "back) or fixed (the fixed pauses); default: the menu's \"Fast Exchanges\" "
                 "setting, else fixed")
      ->type_name("PACE");
  cli.add_flag("--version", options.version, "print the version and exit");
  cli.add_option("--screenshots", options.screenshots)->group("");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    return UsageError(e.what());
  }
  if (options.version) {
    std::cout << "quorvik " << QUORVIK_VERSION << '\n';
    return 0;
  }
  std::optional<HostPort> connectTo;
  // Given at all, even as an empty word, it must name a HOST:PORT.
  if (cli.count("--connect-to") > 0) {
    connectTo = ParseHostPort(options.connectTo);
    if (!connectTo) {
      return UsageError("--connect-to takes HOST:PORT, not " +
                        (options.connectTo.empty() ? "an empty value" : options.connectTo));
    }
  }
  if (options.demo && connectTo) return UsageError("--demo and --connect-to exclude each other");
  std::optional<Pace> pace;
  if (cli.count("--pace") > 0) {
    pace = PaceFromName(options.pace);
    if (!pace) return UsageError(PaceUsage(options.pace));
  }

  // Whatever the parser left is for Qt, whose options take one dash.
  std::vector<std::string> qtArgs{argv[0]};
  // Qt's own -platform and -display choose the window system themselves.
  bool qtPicksDisplay = false;
  for (const std::string& extra : cli.remaining()) {
    if (extra.rfind("--", 0) == 0) return UsageError("unknown option " + extra);
    qtPicksDisplay |= extra == "-platform" || extra == "-display";
    qtArgs.push_back(extra);
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && options.screenshots.empty() &&
      !qtPicksDisplay && qEnvironmentVariableIsEmpty("DISPLAY") &&
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    std::cerr << "quorvik: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                 "quorvik-cli is the console for a terminal\n";
    return 1;
  }
  std::vector<char*> qtArgv;
  for (std::string& a : qtArgs) qtArgv.push_back(a.data());
  qtArgv.push_back(nullptr);
  int qtArgc = static_cast<int>(qtArgs.size());
  if (!options.screenshots.empty() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication app(qtArgc, qtArgv.data());
  InstallQuorvikStyle();
  // The installed desktop entry, so that the desktop shows its name and icon
  // for the window.
  QGuiApplication::setDesktopFileName(QStringLiteral("io.github.velmar.Quorvik"));
  QApplication::setApplicationName(QStringLiteral("quorvik"));
  QApplication::setApplicationVersion(QStringLiteral(QUORVIK_VERSION));
  QApplication::setWindowIcon(ProgramIcon());
  const QStringList unknown = QApplication::arguments().mid(1);
  if (!unknown.isEmpty()) return UsageError("unknown argument " + unknown.first().toStdString());

  if (!options.screenshots.empty()) return RunScreenshotTour(options.screenshots);

  std::unique_ptr<Transcript> transcript;
  if (!options.transcript.empty()) {
    transcript = std::make_unique<Transcript>(options.transcript);
    if (!transcript->ok()) return UsageError("cannot write the transcript " + options.transcript);
  }

  QtDesktop desktop;
  TcpOptions tcp;
  tcp.connectTo = connectTo;
  tcp.waitHook = &desktop.waitHook();
  std::unique_ptr<SettingsStore> settings;
  std::string loginHint;
  std::unique_ptr<sim::DemoRouter> demo;
  if (options.demo) {
    demo = std::make_unique<sim::DemoRouter>(
        options.demoSetUp == "multi-pvc" ? sim::DemoSetUp::kMultiplePvc : sim::DemoSetUp::kPppoe);
    if (!demo->Start()) {
      std::cerr << "quorvik: cannot start the demo router on " << sim::DemoRouter::kHost << '\n';
      return 1;
    }
    tcp.connectTo = HostPort{sim::DemoRouter::kHost, demo->port()};
    tcp.loopbackOnly = true;
    // In memory: the user's saved router address is neither read nor changed.
    settings = std::make_unique<MemorySettingsStore>();
    loginHint = demo->LoginHint();
  } else {
    settings = std::make_unique<IniSettingsStore>(IniSettingsStore::DefaultPath());
  }
  // Where the connections really go, so nobody takes the address box for it.
  if (tcp.connectTo) {
    loginHint += (loginHint.empty() ? "" : "\n") + RedirectHint(*tcp.connectTo);
  }
  TcpNetwork network(tcp);
  SystemClock clock(&desktop.waitHook());
  AppServices services{network,
                       clock,
                       *settings,
                       transcript.get(),
                       "default.dat",
                       loginHint,
                       demo ? demo->password() : std::string()};
  services.pace = pace.value_or(SavedPace(*settings));
  // The DSL line's history lasts from one run to the next (not the demo
  // router's: that is no one's line).
  if (!demo) services.lineHistoryFile = HistoryFile::DefaultPath();
  services.waitHook = &desktop.waitHook();
  ConsoleApp console(desktop, services);
  const int status = console.Run();
  if (demo) demo->Stop();
  return status;
}

}  // namespace
}  // namespace quorvik

int main(int argc, char** argv) {
  return quorvik::Main(argc, argv);
}
