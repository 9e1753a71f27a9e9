// ConsoleApp: the program's start and end, shared by both front ends.
//
// Run(): marks the channel absent, clears UnsavedChanges, shows a box
// captioned "Warning" when the settings store found its file damaged and
// kept it aside, shows the Log In dialog (LoginDialog) modally; on OK shows the
// sheet (ConsoleSheet, caption "Quorvik") until it ends; then drops
// the connection. Returns the program's exit status (0).
//
// A front end makes its Desktop and its services (network, clock, settings,
// optional transcript), constructs the app and calls Run(). Everything the
// app shows goes through a MaskingDesktop in front of the front end's: no
// message box or question ever shows a secret the channel knows (the login
// password, a PPP password, a write community) or a word after one of its
// secret markers.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "dialogs/change_runner.h"
#include "dialogs/line_session_state.h"
#include "dialogs/router_session.h"
#include "dialogs/unsaved_changes.h"
#include "ui/masking_desktop.h"

namespace quorvik {

class Clock;
class CommandChannel;
class Desktop;
class Network;
class SettingsStore;
class Transcript;
class ChannelReporter;
class ReporterSwitch;
class WaitHook;

struct AppServices {
  Network& network;
  Clock& clock;
  SettingsStore& settings;
  Transcript* transcript = nullptr;
  // The factory-default file; a bare name is looked for in the current
  // directory.
  std::filesystem::path defaultsFile = "default.dat";
  // Shown on the Log In dialog under the fields (the demo tells the
  // demo router's password there); empty for none.
  std::string loginHint;
  // What the Log In dialog's password box starts with (the demo router's
  // password, so that OK logs in at once); empty for none.
  std::string loginPassword = {};
  // How changes are sent for this run: preview on forces the preview
  // (otherwise the settings' PreviewCommands decides); a dry run shows each
  // change's commands and sends none.
  ChangeSettings changes{};
  // The file the DSL line's history lasts in from one run to the next;
  // empty: the history lasts the session only.
  std::filesystem::path lineHistoryFile = {};
  // How the channel paces its exchanges for the run (pace_setting.h).
  Pace pace = Pace::kFixed;
  // The front end's wait hook, handed to the channel: a background refresh
  // it cuts short ends at once (CommandChannel::SetWaitHook). None: nothing
  // is cut short.
  const WaitHook* waitHook = nullptr;
};

class ConsoleApp {
 public:
  ConsoleApp(Desktop& desktop, AppServices services);
  ~ConsoleApp();
  int Run();
  // The run's session with the router, and its channel (the front ends').
  RouterSession& router() { return *router_; }
  CommandChannel& channel() { return router_->channel(); }
  // The run's one record of changes sent to the router (pages set it).
  UnsavedChanges& unsavedChanges() { return unsavedChanges_; }
  // The run's one record of the WAN set-up the Line Configuration page
  // found or applied.
  LineSessionState& lineSession() { return lineSession_; }

 private:
  MaskingDesktop desktop_;
  AppServices services_;
  std::unique_ptr<ChannelReporter> reporter_;
  std::unique_ptr<ReporterSwitch> reports_;  // the channel's: to reporter_, or a read
  std::unique_ptr<RouterSession> router_;
  UnsavedChanges unsavedChanges_;
  LineSessionState lineSession_;
  ChangeSettings changeSettings_;
};

}  // namespace quorvik
