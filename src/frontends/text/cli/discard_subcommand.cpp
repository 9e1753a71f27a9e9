// discard: log in and restart the router without saving
// (frontends/text/setup_commands.h).
#include <CLI/CLI.hpp>

#include "frontends/text/cli/subcommand.h"
#include "frontends/text/exec_reporter.h"
#include "frontends/text/setup_commands.h"

namespace quorvik {
namespace {

class DiscardSubcommand : public Subcommand {
 public:
  void Declare(CLI::App& command) override {
    command.footer(
        "Sends \"restart\", waits 15 s and logs in again; never \"config save\". Exit: 0 ok,\n"
        "1 the password was refused, 2 usage error, 3 the login after the restart failed,\n"
        "6 the router could not be reached.");
  }

  int Run(const CliContext& context) override {
    RecordWriter out(context.out, context.format);
    ExecReporter reporter(out);
    return WithRouter(context, reporter, [&](CommandChannel& channel, Clock& clock) {
      return RunDiscard(channel, clock, reporter);
    });
  }
};

}  // namespace

// Named in the table (subcommand_table.cpp).
extern const SubcommandRow kDiscardRow{
    .name = "discard",
    .summary = "log in and restart the router without saving, back to its saved set-up",
    .logsIn = true,
    .takesDemo = false,
    .takesDryRun = false,
    .takesPreview = false,
    .make = [] { return std::unique_ptr<Subcommand>(new DiscardSubcommand); },
};

}  // namespace quorvik
