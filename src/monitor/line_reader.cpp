#include "monitor/line_reader.h"

#include <string>

#include "channel/command_channel.h"

namespace quorvik {

bool ExchangeLineReplies(CommandChannel& channel, MonitorReplies& replies) {
  const auto exchange = [&channel](const char* line, std::string& reply) {
    return channel.TrySendAndCollect(line, reply, kLineReadTimeoutMs);
  };
  bool ok =
      exchange(kLineModeCommand, replies.mode) && exchange(kLineChannelCommand, replies.channel);
  replies.channelRead = ok;
  if (ok && !LineIsIdle(replies.channel)) {
    ok = exchange(kLineStatusCommand, replies.line) &&
         exchange(kLineChannelListCommand, replies.list);
  }
  return ok;
}

std::optional<MonitorReading> ReadLineState(CommandChannel& channel, const MonitorValues& shown) {
  MonitorReplies replies;
  if (!ExchangeLineReplies(channel, replies)) return std::nullopt;
  return ReadMonitor(shown, replies);
}

}  // namespace quorvik
