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
        "1 login failed, 2 usage error, 3 the login after the restart failed.");
  }

  int Run(const CliContext& context) override {
    ExecReporter reporter(context.out);
    return WithRouter(context, reporter, [&](CommandChannel& channel, Clock& clock) {
      return RunDiscard(channel, clock, reporter);
    });
  }
};

}  // namespace

const SubcommandRow kDiscardRow{
    .name = "discard",
    .summary = "log in and restart the router without saving, back to its saved set-up",
    .logsIn = true,
    .takesDemo = false,
    .takesDryRun = false,
    .takesPreview = false,
    .make = [] { return std::unique_ptr<Subcommand>(new DiscardSubcommand); },
};

}  // namespace quorvik
