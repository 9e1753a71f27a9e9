// save: log in and save the router's configuration.
#include <CLI/CLI.hpp>

#include "frontends/text/cli/subcommand.h"
#include "frontends/text/exec_command.h"
#include "frontends/text/exec_reporter.h"

namespace quorvik {
namespace {

class SaveSubcommand : public Subcommand {
 public:
  void Declare(CLI::App& command) override {
    command.footer(
        "Logs in and sends \"config save\", so that the router comes back after a restart with\n"
        "the set-up it runs now (what restore left applied but not saved, for one). Exit: 0\n"
        "saved, 1 login failed, 2 usage error, 3 the save failed.");
  }

  int Run(const CliContext& context) override {
    RecordWriter out(context.out, context.format);
    ExecReporter reporter(out);
    return WithRouter(context, reporter,
                      [](CommandChannel& channel, Clock&) { return RunSave(channel); });
  }
};

}  // namespace

// Named in the table (subcommand_table.cpp).
extern const SubcommandRow kSaveRow{
    .name = "save",
    .summary = "log in and save the router's configuration",
    .logsIn = true,
    .takesDemo = false,
    .takesDryRun = false,
    .takesPreview = false,
    .make = [] { return std::unique_ptr<Subcommand>(new SaveSubcommand); },
};

}  // namespace quorvik
