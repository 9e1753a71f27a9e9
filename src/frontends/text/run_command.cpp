#include "frontends/text/run_command.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>

#include "app/console_app.h"
#include "channel/transcript.h"
#include "frontends/text/exec_command.h"
#include "frontends/text/login_inputs.h"
#include "frontends/text/script_reader.h"
#include "frontends/text/text_desktop.h"
#include "platform/clock.h"
#include "platform/settings_store.h"
#include "sim/sim_router.h"
#include "sim/sim_server.h"

namespace quorvik {
namespace {

constexpr char kDemoHost[] = "127.0.0.1";

std::string RandomDemoPassword() {
  static constexpr char kAlphabet[] = "abcdefghjkmnpqrstuvwxyz23456789";
  std::random_device device;
  std::uniform_int_distribution<std::size_t> pick(0, sizeof(kAlphabet) - 2);
  std::string password;
  for (int i = 0; i < 8; ++i) password += kAlphabet[pick(device)];
  return password;
}

// The simulated router of --demo, served for the whole run.
struct Demo {
  SystemClock clock;
  std::unique_ptr<sim::SimRouter> router;
  std::unique_ptr<sim::SimServer> server;
  std::string password;
};

}  // namespace

int RunConsole(const RunRequest& request, std::ostream& out, std::ostream& err) {
  std::unique_ptr<Transcript> transcript;
  if (request.transcript) {
    transcript = std::make_unique<Transcript>(*request.transcript);
    if (!transcript->ok()) {
      err << "quorvik-cli: cannot write the transcript " << request.transcript->string() << '\n';
      return kExitUsage;
    }
  }

  std::ifstream scriptFile;
  std::istream* in = &std::cin;
  if (request.script && *request.script != "-") {
    scriptFile.open(*request.script);
    if (!scriptFile) {
      err << "quorvik-cli: cannot read the script " << *request.script << '\n';
      return kExitUsage;
    }
    in = &scriptFile;
  }

  TcpOptions tcp;
  tcp.connectTo = request.connectTo;
  std::unique_ptr<SettingsStore> settings;
  std::string loginHint;
  Demo demo;
  if (request.demo) {
    sim::SimOptions options;
    demo.password = RandomDemoPassword();
    options.password = demo.password;
    demo.router = std::make_unique<sim::SimRouter>(options, demo.clock);
    demo.server = std::make_unique<sim::SimServer>(*demo.router);
    if (!demo.server->Listen(kDemoHost, 0)) {
      err << "quorvik-cli: cannot start the demo router on " << kDemoHost << '\n';
      return kExitLoginFailed;
    }
    demo.server->Start();
    tcp.connectTo = HostPort{kDemoHost, demo.server->port()};
    tcp.loopbackOnly = true;
    settings = std::make_unique<MemorySettingsStore>();
    loginHint = "Demo router password: " + demo.password;
    err << "quorvik-cli: demo router on " << kDemoHost << ":" << demo.server->port()
        << "; its password is " << demo.password << '\n';
  } else {
    settings = std::make_unique<IniSettingsStore>(IniSettingsStore::DefaultPath());
  }
  TcpNetwork network(tcp);
  SystemClock clock;

  const bool interactive = !request.script;
  ScriptReader reader(*in, interactive ? &out : nullptr);
  if (interactive) {
    err << "quorvik-cli: type help for the commands, quit to end; \"set Password:\" alone asks "
           "for the password without showing it\n";
  }
  auto exitNow = [&](int status) {
    out.flush();
    err.flush();
    // The transcript file is complete, and the demo's threads stopped,
    // before the process goes.
    transcript.reset();
    if (demo.server) demo.server->Stop();
    std::exit(status);
  };
  TextDesktop desktop(reader, out, err, exitNow);
  if (interactive) desktop.SetHiddenInput(ReadHiddenLine);
  AppServices services{network, clock, *settings, transcript.get(), "default.dat", loginHint};
  CRouterConsoleApp app(desktop, services);
  const int status = app.Run();
  out.flush();
  return status;
}

}  // namespace quorvik
