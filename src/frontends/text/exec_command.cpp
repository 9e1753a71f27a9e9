#include "frontends/text/exec_command.h"

#include "channel/command_channel.h"
#include "platform/escape.h"
#include "ui/records.h"

namespace quorvik {
namespace {

constexpr std::uint32_t kReplyTimeoutMs = 5000;

bool IsControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7f;
}

// Bytes above 0x7e are no printable text on the router's command line.
bool IsHigh(char c) {
  return static_cast<unsigned char>(c) > 0x7e;
}

}  // namespace

std::optional<std::string> PrepareCommandLine(std::string_view argument, std::string& error) {
  std::string line = UnescapeC(argument);
  if (line.empty() || line.back() != '\n') line += "\r\n";
  std::size_t bodyEnd = line.size() - 1;
  if (bodyEnd > 0 && line[bodyEnd - 1] == '\r') --bodyEnd;
  for (std::size_t i = 0; i < bodyEnd; ++i) {
    if (IsControl(line[i]) || IsHigh(line[i])) {
      // The message is escaped as a whole where it is printed.
      error = "the line \"" + std::string(argument) + "\" holds " +
              (IsHigh(line[i]) ? "a byte above 0x7e (" : "a control character (") + line[i] +
              ") before its end; it is not sent to the router";
      return std::nullopt;
    }
  }
  return line;
}

int RunExec(CommandChannel& channel, const std::vector<std::string>& lines, RecordWriter& out) {
  if (!channel.RouterLogin()) return kExitLoginFailed;
  int status = kExitOk;
  for (const std::string& line : lines) {
    std::string reply;
    if (!channel.SendAndCollect(line, reply, kReplyTimeoutMs)) {
      status = kExitExchangeFailed;
      break;
    }
    out.Write(records::Reply(line, reply, channel.prompt()));
  }
  channel.DropConnection();
  return status;
}

int RunSave(CommandChannel& channel) {
  if (!channel.RouterLogin()) return kExitLoginFailed;
  const bool saved = channel.SaveRouterConfig();
  channel.DropConnection();
  return saved ? kExitOk : kExitExchangeFailed;
}

}  // namespace quorvik
