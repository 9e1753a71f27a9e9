// ReadLineState: one refresh of the DSL Monitoring page's reading, on a
// channel that is logged in: "bsp mode", "bsp channel" and, with the line
// up, "bsp line" and "bun list channels", each as the page's exchange
// (TrySendAndCollect, kReadTimeoutMs, no box). It only reads: no mode, no
// retrain, nothing else goes out.
#pragma once

#include <cstdint>

#include "monitor/monitor_reading.h"

namespace quorvik {

class CommandChannel;

inline constexpr std::uint32_t kLineReadTimeoutMs = 5000;

// The commands, in the order a refresh sends them.
inline constexpr char kLineModeCommand[] = "bsp mode\r\n";
inline constexpr char kLineChannelCommand[] = "bsp channel\r\n";
inline constexpr char kLineStatusCommand[] = "bsp line\r\n";
inline constexpr char kLineChannelListCommand[] = "bun list channels\r\n";

// The replies of one refresh; false at the first exchange that failed (the
// rest are not sent), with `replies` holding what came before it.
bool ExchangeLineReplies(CommandChannel& channel, MonitorReplies& replies);

// ExchangeLineReplies, then the values after it from those shown before;
// nullopt when an exchange failed.
std::optional<MonitorReading> ReadLineState(CommandChannel& channel, const MonitorValues& shown);

}  // namespace quorvik
