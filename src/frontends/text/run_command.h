// The `run` command of quorvik-cli and its interactive prompt: the console
// itself (Log In dialog, then the sheet) on a TextDesktop, driven by a
// script file, by standard input ("-") or, with no script, by commands typed
// at the "quorvik> " prompt.
//
// Services: TcpNetwork (redirected by --connect-to), SystemClock, and the
// saved router address and pace in IniSettingsStore::DefaultPath(). With demo set, a
// simulated router is served in-process on 127.0.0.1 (a free port) with a
// random password, which is told on the error stream and in the Log In
// dialog's hint, and stands in the dialog's password box from the start (so
// that a script's "click OK" logs in); every connection goes to it and the saved address is
// neither read nor changed (the settings live in memory).
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "channel/pace.h"
#include "platform/tcp_connection.h"
#include "ui/record.h"

namespace quorvik {

struct RunRequest {
  std::optional<HostPort> connectTo;
  std::optional<std::filesystem::path> transcript;
  bool demo = false;
  bool demoMultiplePvc = false;  // the demo router with eight PVCs
  // A script file, or "-" for standard input; nullopt for the prompt.
  std::optional<std::string> script;
  bool preview = false;  // show "Commands to Send" before each change
  bool dryRun = false;   // show each change's commands and send none
  // The exchanges' pace for the run; nullopt: the saved one (pace_setting.h).
  std::optional<Pace> pace;
  RecordFormat format = RecordFormat::kText;  // how records are printed
};

// The program's exit status: 0 when the script ran to its end or the
// console ended by itself, 5 then when the router refused a change on the
// way; 2 on a script or usage error; 4 for a Yes/No question with no queued
// answer (those two end the process at once); 1 or 6 (LoginFailedStatus)
// for a run that never logged in after a Log In that failed, at its end or
// at a script error; 6 when the demo router cannot start.
int RunConsole(const RunRequest& request, std::ostream& out, std::ostream& err);

}  // namespace quorvik
