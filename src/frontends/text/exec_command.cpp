#include "frontends/text/exec_command.h"

#include "channel/command_channel.h"
#include "channel/refusal.h"
#include "platform/escape.h"
#include "ui/records.h"

namespace quorvik {
namespace {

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

const char kExitStatusTable[] =
    "Exit status, the same for every command:\n"
    "  0  done\n"
    "  1  the router refused the password\n"
    "  2  a usage or script error\n"
    "  3  an exchange failed, or a restore stopped\n"
    "  4  a Yes/No question came with no queued answer\n"
    "  5  the router refused a change (run goes on and ends with 5; exec with\n"
    "     --fail-on-refusal stops at the first refused line)\n"
    "  6  the router could not be reached (no connection, or no password prompt\n"
    "     within the limit)\n"
    "diff reaches no router: 0 the same, 1 they differ, 2 a file cannot be read.";

int LoginFailedStatus(const CommandChannel& channel) {
  return channel.lastLoginFailure() == LoginFailure::kRefused ? kExitLoginFailed : kExitUnreachable;
}

std::optional<std::vector<std::string>> CommandLinesOfFile(std::string_view text,
                                                           std::string& error) {
  std::vector<std::string> lines;
  int number = 0;
  while (!text.empty()) {
    ++number;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::optional<std::string> prepared = PrepareCommandLine(line, error);
    if (!prepared) {
      error = "line " + std::to_string(number) + ": " + error;
      return std::nullopt;
    }
    lines.push_back(std::move(*prepared));
  }
  return lines;
}

int RunExec(CommandChannel& channel, const std::vector<std::string>& lines, RecordWriter& out,
            const ExecOptions& options) {
  if (!channel.RouterLogin()) return LoginFailedStatus(channel);
  int status = kExitOk;
  for (const std::string& line : lines) {
    std::string reply;
    if (!channel.SendAndCollect(line, reply, options.timeoutMs)) {
      status = kExitExchangeFailed;
      break;
    }
    out.Write(records::Reply(line, reply, channel.prompt()));
    if (options.failOnRefusal && FindRefusal(reply, {line})) {
      status = kExitRefused;
      break;
    }
  }
  channel.DropConnection();
  return status;
}

int RunSave(CommandChannel& channel) {
  if (!channel.RouterLogin()) return LoginFailedStatus(channel);
  const bool saved = channel.SaveRouterConfig();
  channel.DropConnection();
  return saved ? kExitOk : kExitExchangeFailed;
}

}  // namespace quorvik
