#include "monitor/line_reader.h"

#include <string>

#include "channel/command_channel.h"

namespace quorvik {

bool ExchangeLineReplies(CommandChannel& channel, MonitorReplies& replies) {
  return ExchangeMonitorReplies(
      [&channel](const char* line, std::string& reply) {
        return channel.TrySendAndCollect(line, reply, kLineReadTimeoutMs);
      },
      replies);
}

std::optional<MonitorReading> ReadLineState(CommandChannel& channel, const MonitorValues& shown) {
  MonitorReplies replies;
  if (!ExchangeLineReplies(channel, replies)) return std::nullopt;
  return ReadMonitor(shown, replies);
}

}  // namespace quorvik
