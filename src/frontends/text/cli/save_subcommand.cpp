// save: log in and save the router's configuration.
#include <CLI/CLI.hpp>

#include "frontends/text/cli/subcommand.h"
#include "frontends/text/exec_command.h"
#include "frontends/text/exec_reporter.h"

namespace quorvik {
namespace {

class SaveSubcommand : public Subcommand {
 public:
  void Declare(CLI::App&) override {}

  int Run(const CliContext& context) override {
    ExecReporter reporter(context.out);
    return WithRouter(context, reporter,
                      [](CommandChannel& channel, Clock&) { return RunSave(channel); });
  }
};

}  // namespace

const SubcommandRow kSaveRow{
    .name = "save",
    .summary = "log in and save the router's configuration",
    .logsIn = true,
    .takesDemo = false,
    .takesDryRun = false,
    .takesPreview = false,
    .make = [] { return std::unique_ptr<Subcommand>(new SaveSubcommand); },
};

}  // namespace quorvik
