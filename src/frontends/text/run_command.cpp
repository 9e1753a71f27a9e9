#include "frontends/text/run_command.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/console_app.h"
#include "app/pace_setting.h"
#include "channel/command_channel.h"
#include "channel/transcript.h"
#include "frontends/text/exec_command.h"
#include "frontends/text/login_inputs.h"
#include "frontends/text/script_reader.h"
#include "frontends/text/text_desktop.h"
#include "platform/clock.h"
#include "platform/escape.h"
#include "platform/settings_store.h"
#include "sim/demo_router.h"

namespace quorvik {

int RunConsole(const RunRequest& request, std::ostream& out, std::ostream& err) {
  std::unique_ptr<Transcript> transcript;
  if (request.transcript) {
    transcript = std::make_unique<Transcript>(*request.transcript);
    if (!transcript->ok()) {
      err << "quorvik-cli: cannot write the transcript "
          << EscapeBytes(request.transcript->string() + ": " + transcript->error()) << '\n';
      return kExitUsage;
    }
  }

  std::ifstream scriptFile;
  std::istream* in = &std::cin;
  if (request.script && *request.script != "-") {
    // A directory opens as a stream that reads nothing: an empty script
    // that ends at once, were it not refused here.
    std::error_code error;
    const bool directory = std::filesystem::is_directory(*request.script, error);
    if (!directory) scriptFile.open(*request.script);
    if (directory || !scriptFile) {
      err << "quorvik-cli: cannot read the script " << EscapeBytes(*request.script)
          << (directory ? " (it is a directory)" : "") << '\n';
      return kExitUsage;
    }
    in = &scriptFile;
  }

  TcpOptions tcp;
  tcp.connectTo = request.connectTo;
  std::unique_ptr<SettingsStore> settings;
  std::string loginHint;
  std::unique_ptr<sim::DemoRouter> demo;
  if (request.demo) {
    demo = std::make_unique<sim::DemoRouter>(request.demoMultiplePvc ? sim::DemoSetUp::kMultiplePvc
                                                                     : sim::DemoSetUp::kPppoe);
    if (!demo->Start()) {
      err << "quorvik-cli: cannot start the demo router on " << sim::DemoRouter::kHost << '\n';
      return kExitUnreachable;
    }
    tcp.connectTo = HostPort{sim::DemoRouter::kHost, demo->port()};
    tcp.loopbackOnly = true;
    settings = std::make_unique<MemorySettingsStore>();
    loginHint = demo->LoginHint();
    err << "quorvik-cli: demo router on " << sim::DemoRouter::kHost << ":" << demo->port()
        << "; its password is " << demo->password() << '\n';
  } else {
    settings = std::make_unique<IniSettingsStore>(IniSettingsStore::DefaultPath());
  }
  if (tcp.connectTo) {
    loginHint += (loginHint.empty() ? "" : "\n") + RedirectHint(*tcp.connectTo);
  }
  TcpNetwork network(tcp);
  SystemClock clock;

  const bool interactive = !request.script;
  ScriptReader reader(*in, interactive ? &out : nullptr);
  if (interactive) {
    err << "quorvik-cli: type help for the commands, quit to end; \"set Password:\" alone asks "
           "for the password without showing it\n";
  }
  // What the run's end says: a run that never logged in, after a Log In
  // that failed, ends with that login's status (the router refused the
  // password, or could not be reached), at its end or at a script error; a
  // run that went on after a refused change ends with kExitRefused.
  ConsoleApp* console = nullptr;
  bool refused = false;
  const auto finalStatus = [&](int status) {
    if (status != kExitOk && status != TextDesktop::kScriptErrorStatus) return status;
    if (console && !console->channel().everLoggedIn() &&
        console->channel().lastLoginFailure() != LoginFailure::kNone) {
      return LoginFailedStatus(console->channel());
    }
    if (status == kExitOk && refused) return kExitRefused;
    return status;
  };
  auto exitNow = [&](int requested) {
    const int status = finalStatus(requested);
    out.flush();
    err.flush();
    // The transcript file is complete, and the demo's threads stopped,
    // before the process goes.
    transcript.reset();
    if (demo) demo->Stop();
    std::exit(status);
  };
  TextDesktop desktop(reader, out, err, exitNow);
  if (interactive) desktop.SetHiddenInput(ReadHiddenLine);
  desktop.SetRecordFormat(request.format);
  // The demo's Log In dialog starts with its password, so that a script's
  // "click OK" logs in.
  const std::string loginPassword = demo ? demo->password() : std::string();
  AppServices services{network,       clock,     *settings,    transcript.get(),
                       "default.dat", loginHint, loginPassword};
  services.changes.preview = request.preview;
  services.changes.dryRun = request.dryRun;
  services.changes.refused = [&refused](const ScriptOutcome&) { refused = true; };
  services.pace = request.pace.value_or(SavedPace(*settings));
  ConsoleApp app(desktop, services);
  console = &app;
  const int status = finalStatus(app.Run());
  console = nullptr;
  out.flush();
  return status;
}

}  // namespace quorvik
