#include "monitor/monitor_page.h"

#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "dialogs/change_runner.h"
#include "dialogs/page_list_read.h"
#include "dialogs/router_session.h"
#include "reply/reply_text.h"
#include "ui/desktop.h"

namespace quorvik {

namespace {

struct ModeEntry {
  const char* radioId;
  const char* command;  // sent by "Reconnect"
  const char* word;     // the "Modem Mode" word that selects it, case and all
};

constexpr std::array<ModeEntry, 4> kModes = {{
    {"modeMulti", "bsp multi\r\n", "multi"},
    {"modeGdmt", "bsp gdmt\r\n", "gdmt"},
    {"modeGlite", "bsp glite\r\n", "glite"},
    {"modeAnsi", "bsp ansi\r\n", "Ansi"},
}};

constexpr char kReadAgain[] = "readAgain";

// The index of the mode the "Modem Mode" word of a "bsp mode" reply names.
std::optional<int> ModeOfReply(const std::string& reply) {
  const std::optional<std::string> word = ModemModeWord(reply);
  if (!word) return std::nullopt;
  for (std::size_t i = 0; i < kModes.size(); ++i) {
    if (*word == kModes[i].word) return static_cast<int>(i);
  }
  return std::nullopt;
}

}  // namespace

MonitorPage::MonitorPage(Desktop& desktop, RouterSession& router, LineHistory::WallClock wallClock)
    : Page(desktop, Form::Load("MonitorPage")), router_(router), history_(std::move(wallClock)) {
  form()["reconnect"].onClick = [this] { OnReconnect(); };
  form()["history"].onClick = [this] { this->desktop().ShowChart(history_); };
  form()[kReadAgain].onClick = [this] { OnReadAgain(); };
}

MonitorPage::MonitorPage(const PageContext& context)
    : MonitorPage(context.desktop, context.router) {
  // The sheet's page keeps the line's history in the run's file, when it
  // has one (the desktop window's).
  if (context.lineHistoryFile) history_.KeepInFile(*context.lineHistoryFile);
  unsaved_ = &context.unsavedChanges;
  changeSettings_ = context.changeSettings;
}

void MonitorPage::Opened() {
  // Quietly: the activation's fresh login and refresh come next, and tell
  // of a router that does not answer.
  RouterRead read =
      router_.StartRead(desktop(), RouterSession::Login::kAsIs, RouterSession::Report::kQuiet);
  const std::string reply = read.Listing(RouterListing::Reply(kLineModeCommand, kReadTimeoutMs));
  if (read.ok()) {
    modeRead_ = true;
    if (const std::optional<int> mode = ModeOfReply(reply)) modeChoice_ = *mode;
  }
  showForm();
}

void MonitorPage::Shown() {
  StartReading();
}

void MonitorPage::Leaving() {
  desktop().StopTimer(*this);
  // A mode picked and not sent is dropped with the page.
  showForm();
}

void MonitorPage::TimerTick() {
  // Stopped while the router is read, so that a slow refresh never queues
  // another one behind it: the next starts a full period after this ends.
  desktop().StopTimer(*this);
  if (RefreshStatus() == Refresh::kFailed) {
    StopReading();
    desktop().MessageBox(kRouterGoneText, "Error");
    return;
  }
  desktop().StartTimer(*this, kRefreshMs);
}

void MonitorPage::OnReadAgain() {
  StartReading();
}

void MonitorPage::StartReading() {
  form()[kReadAgain].flags.hidden = true;
  // A fresh login, so that output earlier pages left unread cannot disturb
  // the first refresh. A login that fails has told why in its own box.
  if (!router_.LogInAfresh()) {
    StopReading();
    return;
  }
  if (RefreshStatus() == Refresh::kFailed) {
    StopReading();
    desktop().MessageBox(kRouterGoneText, "Error");
    return;
  }
  desktop().StartTimer(*this, kRefreshMs);
}

void MonitorPage::StopReading() {
  desktop().StopTimer(*this);
  values_ = MonitorValues{};
  ShowValues();
  form()[kReadAgain].flags.hidden = false;
  form()[kReadAgain].enabled = true;
}

MonitorPage::Refresh MonitorPage::RefreshStatus() {
  // Each exchange has its own reply: a failed one leaves its reply empty.
  MonitorReplies replies;
  RouterRead read =
      router_.StartRead(desktop(), RouterSession::Login::kAsIs, RouterSession::Report::kQuiet);
  const bool ok = ExchangeMonitorReplies(
      [&read](const char* line, std::string& reply) {
        reply = read.Listing(RouterListing::Reply(line, kReadTimeoutMs));
        return read.ok();
      },
      replies);
  if (!ok) return read.cutShort() ? Refresh::kCutShort : Refresh::kFailed;

  // The mode the router runs is the choice shown, once known; a mode the
  // person picked since stays until it is sent or the page is left.
  const bool personPicked = ShownModeChoice() != modeChoice_;
  if (!modeRead_) {
    if (const std::optional<int> mode = ModeOfReply(replies.mode)) modeChoice_ = *mode;
    modeRead_ = true;
  }
  const MonitorReading reading = ReadMonitor(values_, replies);
  values_ = reading.values;
  RecordSample(reading);
  ShowValues();
  if (!personPicked) ShowMode();
  return Refresh::kRead;
}

int MonitorPage::ShownModeChoice() const {
  for (std::size_t i = 0; i < kModes.size(); ++i) {
    if (form()[kModes[i].radioId].checked) return static_cast<int>(i);
  }
  return -1;
}

void MonitorPage::RecordSample(const MonitorReading& reading) {
  switch (reading.link) {
    case LinkState::kIdle:
      history_.AddIdle();
      return;
    case LinkState::kUnknown:
      // Nothing was read of the line (no connection, a time-out): its old
      // values recorded again would invent a reading.
      return;
    case LinkState::kAlive:
      break;
  }
  LineHistory::Reading sample{values_.downRateFast,
                              values_.downRateInterleaved,
                              values_.upRateFast,
                              values_.upRateInterleaved,
                              {},
                              {}};
  if (reading.lineRead) {
    sample.downNoiseMargin = values_.downNoiseMargin;
    sample.upNoiseMargin = values_.upNoiseMargin;
  }
  history_.AddLineUp(sample);
}

void MonitorPage::OnReconnect() {
  if (!desktop().AskYesNo("The router will save its configuration and retrain the ADSL line: "
                          "the line goes down for a while. Go on?",
                          "Warning")) {
    return;
  }
  readForm();
  // The mode sent is the choice shown from now on.
  modeRead_ = true;
  // The mode and the save: a save the router took leaves nothing unsaved.
  Script save;
  if (modeChoice_ >= 0 && modeChoice_ < static_cast<int>(kModes.size())) {
    save.Send(kModes[modeChoice_].command);
  }
  save.Save();
  // The retrain changes nothing a save would keep.
  Script retrain;
  retrain.Send(" bsp down\r\n").Send(" bsp up\r\n");
  // The channel shows its own message for a line that cannot be sent; the
  // answers are read before the next refresh, a refusal in its box.
  ChangeOptions options;
  options.policy = ScriptPolicy::kGoOn;
  options.failureBox = false;
  ChangeAction action(desktop(), router_, *unsaved_, changeSettings_, options);
  if (!action.Confirm(Script(save).Append(retrain))) return;
  action.Run(save);
  action.Run(retrain, ScriptPolicy::kGoOn, /*marksUnsaved=*/false);
  action.Finish();
}

std::array<std::pair<const char*, std::string MonitorValues::*>, 18> MonitorPage::Bindings() {
  return {{
      {"linkStatus", &MonitorValues::linkStatus},
      {"adslMode", &MonitorValues::adslMode},
      {"operationMode", &MonitorValues::operationMode},
      {"downRateFast", &MonitorValues::downRateFast},
      {"downRateInterleaved", &MonitorValues::downRateInterleaved},
      {"downNoiseMargin", &MonitorValues::downNoiseMargin},
      {"downAttenuation", &MonitorValues::downAttenuation},
      {"downOutputPower", &MonitorValues::downOutputPower},
      {"upRateFast", &MonitorValues::upRateFast},
      {"upRateInterleaved", &MonitorValues::upRateInterleaved},
      {"upNoiseMargin", &MonitorValues::upNoiseMargin},
      {"upAttenuation", &MonitorValues::upAttenuation},
      {"upOutputPower", &MonitorValues::upOutputPower},
      {"txPackets", &MonitorValues::txPackets},
      {"rxGoodPackets", &MonitorValues::rxGoodPackets},
      {"rxBadPackets", &MonitorValues::rxBadPackets},
      {"txVpi", &MonitorValues::txVpi},
      {"txVci", &MonitorValues::txVci},
  }};
}

void MonitorPage::readForm() {
  for (const auto& [id, field] : Bindings()) values_.*field = form()[id].text;
  modeChoice_ = -1;
  for (std::size_t i = 0; i < kModes.size(); ++i) {
    if (form()[kModes[i].radioId].checked) modeChoice_ = static_cast<int>(i);
  }
}

void MonitorPage::showForm() {
  ShowValues();
  ShowMode();
}

void MonitorPage::ShowValues() {
  for (const auto& [id, field] : Bindings()) form()[id].text = values_.*field;
}

void MonitorPage::ShowMode() {
  for (std::size_t i = 0; i < kModes.size(); ++i) {
    form()[kModes[i].radioId].checked = static_cast<int>(i) == modeChoice_;
  }
}

}  // namespace quorvik
