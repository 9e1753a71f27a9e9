#include "monitor/cmonitor.h"

#include <array>
#include <string_view>
#include <utility>

#include "channel/command_channel.h"
#include "channel/reply_text.h"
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

constexpr char kModeCommand[] = "bsp mode\r\n";
constexpr char kChannelCommand[] = "bsp channel\r\n";
constexpr char kLineCommand[] = "bsp line\r\n";
constexpr char kChannelListCommand[] = "bun list channels\r\n";
constexpr char kModemModeKey[] = "Modem Mode";
constexpr char kNotShowtimeKey[] = "Modem is NOT in SHOWTIME yet";
constexpr char kLineReadKey[] = "Operation Mode Selected";
constexpr char kChannelLineKey[] = "TxPkts";
// Only the first eight channel lines are looked at; the router lists its
// management channels ("oam", "edd" in the third word) before the data ones.
constexpr int kChannelLinesLooked = 8;

bool Contains(const std::string& text, std::string_view key) {
  return text.find(key) != std::string::npos;
}

// Splits at the first "/"; without one both parts keep their values.
void SplitAtSlash(const std::string& word, std::string& before, std::string& after) {
  const std::size_t slash = word.find('/');
  if (slash == std::string::npos) return;
  before = word.substr(0, slash);
  after = word.substr(slash + 1);
}

}  // namespace

CMONITOR::CMONITOR(Desktop& desktop, CommandChannel& channel, LineHistory::WallClock wallClock)
    : Page(desktop, Form::Load("CMONITOR")), channel_(channel), history_(std::move(wallClock)) {
  form()["reconnect"].onClick = [this] { OnReconnect(); };
  form()["history"].onClick = [this] { this->desktop().ShowChart(history_); };
}

CMONITOR::CMONITOR(const PageContext& context) : CMONITOR(context.desktop, context.channel) {}

void CMONITOR::OnInitDialog() {
  std::string reply;
  channel_.SendAndCollect(kModeCommand, reply, kReadTimeoutMs);
  std::string word;
  if (Contains(reply, kModemModeKey) && FindLineWord(reply, kModemModeKey, 1, 5, word)) {
    for (std::size_t i = 0; i < kModes.size(); ++i) {
      if (word == kModes[i].word) {
        modeChoice_ = static_cast<int>(i);
        break;
      }
    }
  }
  showForm();
}

void CMONITOR::OnSetActive() {
  // A fresh login, so that output earlier pages left unread cannot disturb
  // the first refresh.
  channel_.ReconnectRouter(0);
  RefreshStatus();
  desktop().SetTimer(*this, kRefreshMs);
}

void CMONITOR::OnKillActive() {
  desktop().KillTimer(*this);
}

void CMONITOR::OnTimer() {
  // Stopped while the router is read, so that a slow refresh never queues
  // another one behind it: the next starts a full period after this ends.
  desktop().KillTimer(*this);
  RefreshStatus();
  desktop().SetTimer(*this, kRefreshMs);
}

void CMONITOR::RefreshStatus() {
  // Each exchange has its own reply: a failed one leaves its reply empty
  // (or untouched, with no connection), never holding an earlier reply.
  std::string modeReply;
  channel_.SendAndCollect(kModeCommand, modeReply, kReadTimeoutMs);
  if (Contains(modeReply, kModemModeKey)) FindLineWord(modeReply, kModemModeKey, 1, 5, adslMode_);

  std::string channelReply;
  const bool channelRead = channel_.SendAndCollect(kChannelCommand, channelReply, kReadTimeoutMs);
  if (Contains(channelReply, kNotShowtimeKey)) {
    linkStatus_ = "Idle";
    ClearAllButMode();
    history_.AddIdle();
    showForm();
    return;
  }
  // An empty reply (a failed exchange) counts as a live line too: the
  // values it could not read keep what they showed.
  linkStatus_ = "Alive";
  FindLineWord(channelReply, "NEAR END FAST CHANNEL", 1, 8, downRateFast_);
  FindLineWord(channelReply, "NEAR END INTERLEAVED CHANNEL", 1, 8, downRateInterleaved_);
  FindLineWord(channelReply, "FAR END FAST CHANNEL", 1, 8, upRateFast_);
  FindLineWord(channelReply, "FAR END INTERLEAVED CHANNEL", 1, 8, upRateInterleaved_);

  std::string lineReply;
  channel_.SendAndCollect(kLineCommand, lineReply, kReadTimeoutMs);
  const bool lineRead = Contains(lineReply, kLineReadKey);
  if (lineRead) ReadLineStatus(lineReply);

  std::string listReply;
  channel_.SendAndCollect(kChannelListCommand, listReply, kReadTimeoutMs);
  ReadChannelList(listReply);

  RecordSample(channelRead, lineRead);
  showForm();
}

void CMONITOR::ReadLineStatus(const std::string& reply) {
  FindLineWord(reply, kLineReadKey, 1, 5, operationMode_);
  FindLineWord(reply, "Downstream Noise", 1, 5, downNoiseMargin_);
  FindLineWord(reply, "Downstream Attenuation", 1, 4, downAttenuation_);
  FindLineWord(reply, "Downstream Output Power", 1, 5, downOutputPower_);
  FindLineWord(reply, "Upstream Noise", 1, 5, upNoiseMargin_);
  FindLineWord(reply, "Upstream Attenuation", 1, 4, upAttenuation_);
  FindLineWord(reply, "Upstream Output Power", 1, 5, upOutputPower_);
}

void CMONITOR::ReadChannelList(const std::string& reply) {
  int chosen = 0;
  for (int n = 1; n <= kChannelLinesLooked; ++n) {
    std::string kind;
    if (!FindLineWord(reply, kChannelLineKey, n, 3, kind)) break;
    if (Contains(kind, "oam") || Contains(kind, "edd")) continue;
    chosen = n;
    break;
  }
  if (chosen == 0) return;

  std::string sent, received, pvc;
  FindLineWord(reply, kChannelLineKey, chosen, 5, sent);
  FindLineWord(reply, kChannelLineKey, chosen, 7, received);
  FindLineWord(reply, kChannelLineKey, chosen, 9, pvc);
  // The count is printed with a two-character suffix after it.
  if (sent.size() > 2) sent.resize(sent.size() - 2);
  txPackets_ = std::move(sent);
  SplitAtSlash(received, rxGoodPackets_, rxBadPackets_);
  SplitAtSlash(pvc, txVpi_, txVci_);
}

void CMONITOR::ClearAllButMode() {
  for (std::string* value : {&operationMode_, &downRateFast_, &downRateInterleaved_,
                             &downNoiseMargin_, &downAttenuation_, &downOutputPower_, &upRateFast_,
                             &upRateInterleaved_, &upNoiseMargin_, &upAttenuation_, &upOutputPower_,
                             &txPackets_, &rxGoodPackets_, &rxBadPackets_, &txVpi_, &txVci_}) {
    value->clear();
  }
}

void CMONITOR::RecordSample(bool channelRead, bool lineRead) {
  // A refresh that could not read the line (no connection, a time-out)
  // shows the old values; recording them again would invent a reading.
  if (!channelRead) return;
  LineHistory::Reading reading{
      downRateFast_, downRateInterleaved_, upRateFast_, upRateInterleaved_, {}, {}};
  if (lineRead) {
    reading.downNoiseMargin = downNoiseMargin_;
    reading.upNoiseMargin = upNoiseMargin_;
  }
  history_.AddLineUp(reading);
}

void CMONITOR::OnReconnect() {
  readForm();
  if (modeChoice_ >= 0 && modeChoice_ < static_cast<int>(kModes.size())) {
    channel_.SendCommand(kModes[modeChoice_].command);
  }
  // The answers stay unread; the next refresh's first exchange discards them.
  channel_.SendCommand("config save\r\n");
  channel_.SendCommand(" bsp down\r\n");
  channel_.SendCommand(" bsp up\r\n");
}

std::array<std::pair<const char*, std::string CMONITOR::*>, 18> CMONITOR::Bindings() {
  return {{
      {"linkStatus", &CMONITOR::linkStatus_},
      {"adslMode", &CMONITOR::adslMode_},
      {"operationMode", &CMONITOR::operationMode_},
      {"downRateFast", &CMONITOR::downRateFast_},
      {"downRateInterleaved", &CMONITOR::downRateInterleaved_},
      {"downNoiseMargin", &CMONITOR::downNoiseMargin_},
      {"downAttenuation", &CMONITOR::downAttenuation_},
      {"downOutputPower", &CMONITOR::downOutputPower_},
      {"upRateFast", &CMONITOR::upRateFast_},
      {"upRateInterleaved", &CMONITOR::upRateInterleaved_},
      {"upNoiseMargin", &CMONITOR::upNoiseMargin_},
      {"upAttenuation", &CMONITOR::upAttenuation_},
      {"upOutputPower", &CMONITOR::upOutputPower_},
      {"txPackets", &CMONITOR::txPackets_},
      {"rxGoodPackets", &CMONITOR::rxGoodPackets_},
      {"rxBadPackets", &CMONITOR::rxBadPackets_},
      {"txVpi", &CMONITOR::txVpi_},
      {"txVci", &CMONITOR::txVci_},
  }};
}

void CMONITOR::readForm() {
  for (const auto& [id, field] : Bindings()) this->*field = form()[id].text;
  modeChoice_ = -1;
  for (std::size_t i = 0; i < kModes.size(); ++i) {
    if (form()[kModes[i].radioId].checked) modeChoice_ = static_cast<int>(i);
  }
}

void CMONITOR::showForm() {
  for (const auto& [id, field] : Bindings()) form()[id].text = this->*field;
  for (std::size_t i = 0; i < kModes.size(); ++i) {
    form()[kModes[i].radioId].checked = static_cast<int>(i) == modeChoice_;
  }
}

}  // namespace quorvik
