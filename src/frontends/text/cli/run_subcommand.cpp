// run [SCRIPT|-]: the console (Log In dialog, then the sheet) driven by a
// script; with no subcommand on a terminal, the same console at the
// interactive prompt (frontends/text/run_command.h).
#include <CLI/CLI.hpp>

#include "frontends/text/cli/subcommand.h"
#include "frontends/text/run_command.h"

namespace quorvik {

const char kConsoleFooter[] =
    "The script starts in the Log In dialog. When it ends (or on quit) while windows are open,\n"
    "every open dialog is cancelled and the sheet ends without its Close steps, so nothing is\n"
    "saved; the connection is dropped and the exit status is 0, or 5 when the router refused\n"
    "a change on the way (the run goes on after it, as a person's would). A script error\n"
    "prints \"error line N: ...\" on standard error and exits with 2; a Yes/No question with\n"
    "no queued answer is printed and exits with 4. A run that never logged in, after a Log In\n"
    "that failed, exits with 1 (the password was refused) or 6 (the router could not be\n"
    "reached), at its end or at a script error.";

int RunConsoleWith(const CliContext& context, std::optional<std::string> script) {
  const ProgramOptions& options = context.options;
  if (options.demo && context.connectTo) {
    return UsageError("--demo and --connect-to exclude each other");
  }
  RunRequest request;
  request.connectTo = context.connectTo;
  request.demo = options.demo;
  request.preview = options.preview;
  request.dryRun = options.dryRun;
  request.demoMultiplePvc = options.demoSetUp == "multi-pvc";
  request.pace = context.pace;
  request.format = context.format;
  if (!options.transcript.empty()) request.transcript = options.transcript;
  request.script = std::move(script);
  return RunConsole(request, context.out, context.err);
}

namespace {

class RunSubcommand : public Subcommand {
 public:
  void Declare(CLI::App& command) override {
    command.add_option("SCRIPT", script_, "the script FILE, or - for standard input")
        ->type_name("FILE");
    command.footer(kConsoleFooter);
  }

  int Run(const CliContext& context) override {
    return RunConsoleWith(context, script_.empty() ? "-" : script_);
  }

 private:
  std::string script_;
};

}  // namespace

// Named in the table (subcommand_table.cpp).
extern const SubcommandRow kRunRow{
    .name = "run",
    .summary = "run the console driven by a script (- : stdin)",
    .logsIn = false,
    .takesDemo = true,
    .takesDryRun = true,
    .takesPreview = true,
    .make = [] { return std::unique_ptr<Subcommand>(new RunSubcommand); },
};

}  // namespace quorvik
