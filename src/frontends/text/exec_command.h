// The `exec` and `save` commands of quorvik-cli: one login, then command
// lines typed at the router (or its configuration saved), then the
// connection dropped. Replies are printed as `reply <escaped text>`
// records; the channel's failures as `box` and `notice` records (see
// ExecReporter), all on one output stream in the order they happen.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace quorvik {

class CommandChannel;
class RecordWriter;

// Exit statuses of quorvik-cli.
inline constexpr int kExitOk = 0;
inline constexpr int kExitLoginFailed = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitExchangeFailed = 3;

// The command line for an exec LINE argument: C escapes undone, then "\r\n"
// appended unless it already ends in "\n". nullopt (with `error` set) when
// it holds a control character anywhere but in that final line end, or a
// byte above 0x7e, since nothing but printable text and the line end may
// reach the router's command line. The error holds the argument and the
// byte as they are: print it escaped (EscapeBytes).
std::optional<std::string> PrepareCommandLine(std::string_view argument, std::string& error);

// Logs in with the channel's address and password, then sends each line
// with SendAndCollect (5000 ms) and prints its reply. Stops at the first
// exchange that fails. kExitOk, kExitLoginFailed or kExitExchangeFailed.
int RunExec(CommandChannel& channel, const std::vector<std::string>& lines, RecordWriter& out);

// Logs in and saves the router's configuration ("config save").
// kExitOk, kExitLoginFailed, or kExitExchangeFailed when it was not saved.
int RunSave(CommandChannel& channel);

}  // namespace quorvik
