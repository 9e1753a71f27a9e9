// ReadLineState: one refresh of the DSL Monitoring page's reading, on a
// channel that is logged in: "bsp mode", "bsp channel" and, with the line
// up, "bsp line" and "bun list channels", each as the page's exchange
// (TrySendAndCollect, kLineReadTimeoutMs, no box). It only reads: no mode, no
// retrain, nothing else goes out.
#pragma once

#include "monitor/monitor_reading.h"

namespace quorvik {

class CommandChannel;

// The replies of one refresh; false at the first exchange that failed (the
// rest are not sent), with `replies` holding what came before it.
bool ExchangeLineReplies(CommandChannel& channel, MonitorReplies& replies);

// ExchangeLineReplies, then the values after it from those shown before;
// nullopt when an exchange failed.
std::optional<MonitorReading> ReadLineState(CommandChannel& channel, const MonitorValues& shown);

}  // namespace quorvik
