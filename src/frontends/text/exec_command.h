// The `exec` and `save` commands of quorvik-cli: one login, then command
// lines typed at the router (or its configuration saved), then the
// connection dropped. Replies are printed as `reply <escaped text>`
// records; the channel's failures as `box` and `notice` records (see
// ExecReporter), all on one output stream in the order they happen.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace quorvik {

class CommandChannel;
class RecordWriter;

// Exit statuses of quorvik-cli, the same for every subcommand (diff aside:
// 1 there says the snapshots differ; it reaches no router). Each means one
// thing.
inline constexpr int kExitOk = 0;
inline constexpr int kExitLoginFailed = 1;     // the router refused the password
inline constexpr int kExitUsage = 2;           // a usage or script error
inline constexpr int kExitExchangeFailed = 3;  // an exchange failed, or a restore stopped
inline constexpr int kExitUnanswered = 4;      // a question with no queued answer
inline constexpr int kExitRefused = 5;         // the router refused a change
inline constexpr int kExitUnreachable = 6;     // the router could not be reached

// The table of them as --help, the man page and the README give it.
extern const char kExitStatusTable[];

// The status for a login that failed: kExitUnreachable when the router was
// not reached (no connection, no password prompt within the limit), else
// kExitLoginFailed.
int LoginFailedStatus(const CommandChannel& channel);

struct ExecOptions {
  std::uint32_t timeoutMs = 5000;  // each line's limit
  bool failOnRefusal = false;      // stop with kExitRefused at the first refused line
};

// The lines of an exec --file: one command line (PrepareCommandLine) per
// line of `text` ("\n" or "\r\n" ends one; a last line without one counts).
// nullopt with `error` set ("line N: ...") at the first line that cannot be
// sent.
std::optional<std::vector<std::string>> CommandLinesOfFile(std::string_view text,
                                                           std::string& error);

// The command line for an exec LINE argument: C escapes undone, then "\r\n"
// appended unless it already ends in "\n". nullopt (with `error` set) when
// it holds a control character anywhere but in that final line end, or a
// byte above 0x7e, since nothing but printable text and the line end may
// reach the router's command line. The error holds the argument and the
// byte as they are: print it escaped (EscapeBytes).
std::optional<std::string> PrepareCommandLine(std::string_view argument, std::string& error);

// Logs in with the channel's address and password, then sends each line
// with SendAndCollect (the options' limit) and prints its reply. Stops at
// the first exchange that fails (kExitExchangeFailed) and, with
// failOnRefusal, after the reply of the first line the router refused
// (channel/refusal.h; kExitRefused). kExitOk, or LoginFailedStatus.
int RunExec(CommandChannel& channel, const std::vector<std::string>& lines, RecordWriter& out,
            const ExecOptions& options = {});

// Logs in and saves the router's configuration ("config save").
// kExitOk, LoginFailedStatus, or kExitExchangeFailed when it was not saved.
int RunSave(CommandChannel& channel);

}  // namespace quorvik
