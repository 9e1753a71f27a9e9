// The DSL Monitoring page's reading of one refresh: the four replies and
// the values shown before, all from the input.
//
// Input: byte 0 holds switches (bit 0: the "bsp channel" exchange
// succeeded; bit 1: the values shown before come from a first reading of
// the same replies). The rest is cut at 0xFF bytes into the four replies
// (mode, channel, line, list), each also used as the earlier values' text.
//
// Properties: an idle line leaves nothing but the ADSL mode; a failed
// channel exchange shows no link status; every value is either what it was
// or a word of a reply (no line end in it; its line's CRs removed);
// reading the same replies again changes nothing.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "monitor/monitor_reading.h"

namespace {
void Check(bool ok) {
  if (!ok) std::abort();
}

std::array<std::string, 4> Pieces(std::string_view rest) {
  std::array<std::string, 4> pieces;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const std::size_t cut = rest.find('\xff');
    pieces[i] = std::string(rest.substr(0, cut));
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
  }
  return pieces;
}

// Every text value of the reading, with the one it had before.
template <class F>
void ForEachValue(const quorvik::MonitorValues& a, const quorvik::MonitorValues& b, F f) {
  using V = quorvik::MonitorValues;
  for (std::string V::*field :
       {&V::linkStatus, &V::adslMode, &V::operationMode, &V::downRateFast, &V::downRateInterleaved,
        &V::downNoiseMargin, &V::downAttenuation, &V::downOutputPower, &V::upRateFast,
        &V::upRateInterleaved, &V::upNoiseMargin, &V::upAttenuation, &V::upOutputPower,
        &V::txPackets, &V::rxGoodPackets, &V::rxBadPackets, &V::txVpi, &V::txVci}) {
    f(a.*field, b.*field);
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quorvik;
  if (size < 1) return 0;
  const std::uint8_t switches = data[0];
  const auto pieces = Pieces(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  MonitorReplies replies;
  replies.mode = pieces[0];
  replies.channel = pieces[1];
  replies.channelRead = (switches & 1) != 0;
  replies.line = pieces[2];
  replies.list = pieces[3];

  MonitorValues before;
  if (switches & 2) {
    before = ReadMonitor(MonitorValues{}, replies).values;
  } else {
    before.adslMode = pieces[3];
    before.txVpi = pieces[0];
    before.downRateFast = pieces[2];
  }
  const MonitorReading reading = ReadMonitor(before, replies);
  const MonitorValues& after = reading.values;

  if (reading.link == LinkState::kIdle) {
    Check(LineIsIdle(replies.channel));
    MonitorValues idle;
    idle.linkStatus = "Idle";
    idle.adslMode = after.adslMode;
    Check(after == idle);
  } else {
    Check(after.linkStatus == (replies.channelRead ? "Alive" : ""));
    Check((reading.link == LinkState::kAlive) == replies.channelRead);
  }
  // Words are cut from lines whose CRs are removed first.
  std::string all = pieces[0] + "\n" + pieces[1] + "\n" + pieces[2] + "\n" + pieces[3];
  std::erase(all, '\r');
  ForEachValue(after, before, [&](const std::string& now, const std::string& was) {
    if (now == was || now == "Alive" || now == "Idle" || now.empty()) return;
    Check(now.find_first_of("\r\n") == std::string::npos);
    Check(all.find(now) != std::string::npos);
  });
  // The same replies read again give the same values.
  Check(ReadMonitor(after, replies).values == after);
  return 0;
}
