// quorvik-cli's subcommands: one file each (exec_subcommand.cpp, ...), one
// row each in the table (subcommand_table.cpp) that main.cpp registers with
// CLI11, so that --help and the program's usage messages are built from it.
//
// A new subcommand is a file defining its row (a SubcommandRow: its name,
// its line in --help, which program options it takes, and the function
// that makes it) and the row's name in the table's file.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "channel/pace.h"
#include "platform/tcp_connection.h"
#include "ui/record.h"

namespace CLI {
class App;
}

namespace quorvik {

class ChannelReporter;
class Clock;
class CommandChannel;
class WaitHook;

// The options given before the subcommand, as CLI11 parsed them.
struct ProgramOptions {
  std::string connectTo;
  std::string address;
  std::string passwordFile;
  std::string transcript;
  bool demo = false;
  bool preview = false;
  bool dryRun = false;
  std::string demoSetUp = "demo";
  std::string pace;
  bool version = false;
  bool json = false;
};

// What a subcommand runs with: the program options, and those of them
// main.cpp has already checked and turned into values.
struct CliContext {
  const ProgramOptions& options;
  std::optional<HostPort> connectTo;  // --connect-to, when given
  std::optional<Pace> pace;           // --pace, when given
  RecordFormat format;                // --json or not
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
};

class Subcommand {
 public:
  virtual ~Subcommand() = default;
  // Adds its own arguments, options and footer to `command`.
  virtual void Declare(CLI::App& command) = 0;
  // Runs it once the command line is parsed; the program's exit status.
  virtual int Run(const CliContext& context) = 0;
};

struct SubcommandRow {
  const char* name;
  const char* summary;  // its line in --help
  bool logsIn;          // takes --address and --password-file
  bool takesDemo;       // takes --demo
  bool takesDryRun;     // takes --dry-run
  bool takesPreview;    // takes --preview
  std::unique_ptr<Subcommand> (*make)();
};

// Every subcommand, in the order --help lists them.
const std::vector<const SubcommandRow*>& SubcommandTable();

// "quorvik-cli: MESSAGE" on standard error, the message escaped as the
// records are (it may hold what the user typed); returns kExitUsage.
int UsageError(const std::string& message);

// The subcommands that log in to the router: the address, the password and
// the transcript as the options give them (the settings file read only for
// what they leave open), then `run` on a channel that reports to
// `reporter`. A usage error when there is no password or no transcript.
// With a wait hook, the connection and the clock run it while they wait
// (and end a wait it asks to end).
int WithRouter(const CliContext& context, ChannelReporter& reporter,
               const std::function<int(CommandChannel&, Clock&)>& run,
               WaitHook* waitHook = nullptr);

// The console at the interactive prompt (no script) or driven by `script`.
int RunConsoleWith(const CliContext& context, std::optional<std::string> script);

// What happens at the end of a script, as --help tells it.
extern const char kConsoleFooter[];

}  // namespace quorvik
