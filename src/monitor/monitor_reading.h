// The DSL Monitoring page's reading of the router's replies, as pure
// functions: reply texts in, the values the page shows out. No channel, no
// form; the page (monitor_page.h) sends the commands and shows the values.
//
// A refresh reads four replies: "bsp mode", "bsp channel", "bsp line" and
// "bun list channels". A value whose key a reply lacks keeps what it showed
// before; the line values are taken only from a reply that holds
// "Operation Mode Selected". With the line idle ("Modem is NOT in SHOWTIME
// yet") every value but the ADSL mode is emptied and the last two commands
// are not sent at all. When the "bsp channel" exchange failed, nothing is
// known of the line: the link status shows empty (neither "Alive" nor
// "Idle") and the refresh records no history sample.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace quorvik {

struct MonitorValues {
  std::string linkStatus, adslMode, operationMode;
  std::string downRateFast, downRateInterleaved, downNoiseMargin, downAttenuation, downOutputPower;
  std::string upRateFast, upRateInterleaved, upNoiseMargin, upAttenuation, upOutputPower;
  std::string txPackets, rxGoodPackets, rxBadPackets, txVpi, txVci;
  bool operator==(const MonitorValues&) const = default;
};

struct MonitorReplies {
  std::string mode;          // "bsp mode\r\n"
  std::string channel;       // "bsp channel\r\n"
  bool channelRead = false;  // that exchange succeeded
  std::string line;          // "bsp line\r\n" (empty when not sent)
  std::string list;          // "bun list channels\r\n" (empty when not sent)
};

enum class LinkState { kAlive, kIdle, kUnknown };

struct MonitorReading {
  MonitorValues values;
  LinkState link = LinkState::kUnknown;
  bool lineRead = false;  // the line values came from the "bsp line" reply
};

// True when the "bsp channel" reply says the line is not up: the refresh
// then sends nothing more.
bool LineIsIdle(const std::string& channelReply);

// The commands of a refresh, in the order it sends them, and the limit of
// each exchange.
inline constexpr std::uint32_t kLineReadTimeoutMs = 5000;
inline constexpr char kLineModeCommand[] = "bsp mode\r\n";
inline constexpr char kLineChannelCommand[] = "bsp channel\r\n";
inline constexpr char kLineStatusCommand[] = "bsp line\r\n";
inline constexpr char kLineChannelListCommand[] = "bun list channels\r\n";

// Sends one command and fills its reply; false when the exchange failed.
using LineExchange = std::function<bool(const char* command, std::string& reply)>;

// One refresh's exchanges through `exchange`: "bsp mode", "bsp channel"
// and, with the line up, "bsp line" and "bun list channels". The first
// that fails ends it (a router that does not answer one line does not
// answer the next, and each would wait its whole limit): false then, with
// `replies` holding what came before it.
bool ExchangeMonitorReplies(const LineExchange& exchange, MonitorReplies& replies);

// The values after a refresh whose replies these were, from those shown
// before it.
MonitorReading ReadMonitor(const MonitorValues& shown, const MonitorReplies& replies);

// Word 5 of the first "Modem Mode" line of a "bsp mode" reply; nullopt
// without one.
std::optional<std::string> ModemModeWord(const std::string& modeReply);

}  // namespace quorvik
