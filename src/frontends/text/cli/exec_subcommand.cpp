// exec LINE...: log in, type each line at the router, print its reply.
#include <CLI/CLI.hpp>
#include <iostream>

#include "frontends/text/cli/subcommand.h"
#include "frontends/text/exec_command.h"
#include "frontends/text/exec_reporter.h"

namespace quorvik {
namespace {

class ExecSubcommand : public Subcommand {
 public:
  void Declare(CLI::App& command) override {
    command
        .add_option("LINE", arguments_,
                    "a command line; C escapes (\\r \\n \\t \\\\ \\xHH) are undone and \"\\r\\n\" "
                    "is added unless it ends in \"\\n\"")
        ->required();
    command.footer(
        "Prints \"reply <escaped text>\" per reply, \"box <caption>: <text>\" per message and\n"
        "\"notice <caption>: ...\" for the Possible Errors notice. Stops at the first failed\n"
        "exchange. Exit: 0 ok, 1 login failed, 2 usage error, 3 an exchange failed.");
  }

  int Run(const CliContext& context) override {
    std::vector<std::string> lines;
    for (const std::string& argument : arguments_) {
      std::string error;
      std::optional<std::string> line = PrepareCommandLine(argument, error);
      if (!line) return UsageError(error);
      lines.push_back(std::move(*line));
    }
    ExecReporter reporter(context.out);
    return WithRouter(context, reporter, [&](CommandChannel& channel, Clock&) {
      return RunExec(channel, lines, context.out);
    });
  }

 private:
  std::vector<std::string> arguments_;
};

}  // namespace

const SubcommandRow kExecRow{
    .name = "exec",
    .summary = "log in, type each LINE at the router, print replies",
    .logsIn = true,
    .takesDemo = false,
    .takesDryRun = false,
    .takesPreview = false,
    .make = [] { return std::unique_ptr<Subcommand>(new ExecSubcommand); },
};

}  // namespace quorvik
