#include "monitor/monitor_reading.h"

#include <string_view>

#include "reply/reply_text.h"

namespace quorvik {

namespace {

constexpr char kModemModeKey[] = "Modem Mode";
constexpr char kNotShowtimeKey[] = "Modem is NOT in SHOWTIME yet";
constexpr char kLineReadKey[] = "Operation Mode Selected";
constexpr char kChannelLineKey[] = "TxPkts";
// Only the first eight channel lines are looked at; the router lists its
// management channels ("oam", "edd" in the third word) before the data ones.
constexpr int kChannelLinesLooked = 8;

// Splits at the first "/"; without one both parts keep their values.
void SplitAtSlash(const std::string& word, std::string& before, std::string& after) {
  const std::size_t slash = word.find('/');
  if (slash == std::string::npos) return;
  before = word.substr(0, slash);
  after = word.substr(slash + 1);
}

void ReadLineStatus(const std::string& reply, MonitorValues& v) {
  FindLineWord(reply, kLineReadKey, 1, 5, v.operationMode);
  FindLineWord(reply, "Downstream Noise", 1, 5, v.downNoiseMargin);
  FindLineWord(reply, "Downstream Attenuation", 1, 4, v.downAttenuation);
  FindLineWord(reply, "Downstream Output Power", 1, 5, v.downOutputPower);
  FindLineWord(reply, "Upstream Noise", 1, 5, v.upNoiseMargin);
  FindLineWord(reply, "Upstream Attenuation", 1, 4, v.upAttenuation);
  FindLineWord(reply, "Upstream Output Power", 1, 5, v.upOutputPower);
}

void ReadChannelList(const std::string& reply, MonitorValues& v) {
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
  v.txPackets = std::move(sent);
  SplitAtSlash(received, v.rxGoodPackets, v.rxBadPackets);
  SplitAtSlash(pvc, v.txVpi, v.txVci);
}

}  // namespace

bool LineIsIdle(const std::string& channelReply) {
  return Contains(channelReply, kNotShowtimeKey);
}

bool ExchangeMonitorReplies(const LineExchange& exchange, MonitorReplies& replies) {
  bool ok =
      exchange(kLineModeCommand, replies.mode) && exchange(kLineChannelCommand, replies.channel);
  replies.channelRead = ok;
  if (ok && !LineIsIdle(replies.channel)) {
    ok = exchange(kLineStatusCommand, replies.line) &&
         exchange(kLineChannelListCommand, replies.list);
  }
  return ok;
}

std::optional<std::string> ModemModeWord(const std::string& modeReply) {
  std::string word;
  if (!Contains(modeReply, kModemModeKey) || !FindLineWord(modeReply, kModemModeKey, 1, 5, word)) {
    return std::nullopt;
  }
  return word;
}

MonitorReading ReadMonitor(const MonitorValues& shown, const MonitorReplies& replies) {
  MonitorReading reading;
  MonitorValues& v = reading.values;
  v = shown;
  if (std::optional<std::string> mode = ModemModeWord(replies.mode)) v.adslMode = *mode;

  if (LineIsIdle(replies.channel)) {
    reading.link = LinkState::kIdle;
    const std::string adslMode = v.adslMode;
    v = MonitorValues{};
    v.linkStatus = "Idle";
    v.adslMode = adslMode;
    return reading;
  }
  // A failed exchange leaves its reply empty: the values it could not read
  // keep what they showed, but whether the line is up is not known.
  reading.link = replies.channelRead ? LinkState::kAlive : LinkState::kUnknown;
  v.linkStatus = replies.channelRead ? "Alive" : "";
  FindLineWord(replies.channel, "NEAR END FAST CHANNEL", 1, 8, v.downRateFast);
  FindLineWord(replies.channel, "NEAR END INTERLEAVED CHANNEL", 1, 8, v.downRateInterleaved);
  FindLineWord(replies.channel, "FAR END FAST CHANNEL", 1, 8, v.upRateFast);
  FindLineWord(replies.channel, "FAR END INTERLEAVED CHANNEL", 1, 8, v.upRateInterleaved);

  reading.lineRead = Contains(replies.line, kLineReadKey);
  if (reading.lineRead) ReadLineStatus(replies.line, v);
  ReadChannelList(replies.list, v);
  return reading;
}

}  // namespace quorvik
