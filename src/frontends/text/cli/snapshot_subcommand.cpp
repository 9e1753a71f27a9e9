// snapshot [--with-secrets] [FILE|-]: log in and write the router's whole
// set-up (frontends/text/setup_commands.h).
#include <CLI/CLI.hpp>

#include "app/quiet_desktop.h"
#include "frontends/text/cli/subcommand.h"
#include "frontends/text/setup_commands.h"

namespace quorvik {
namespace {

class SnapshotSubcommand : public Subcommand {
 public:
  void Declare(CLI::App& command) override {
    command.add_flag("--with-secrets", withSecrets_,
                     "put the PPP password and the write communities in (FILE is then readable "
                     "by its owner only)");
    command.add_option("--format", format_, "text (the default) or json: one JSON object")
        ->type_name("FORMAT")
        ->check(CLI::IsMember({"text", "json"}));
    command.add_option("FILE", file_, "the file to write, or - for standard output")
        ->type_name("FILE");
    command.footer(
        "Reads every page as the console's pages read it and sends nothing else. FILE is written\n"
        "whole or not at all. Exit: 0 ok, 1 the password was refused, 2 usage error, 3 a read\n"
        "failed (one line on standard error says which; an existing FILE is left as it was),\n"
        "6 the router could not be reached.");
  }

  int Run(const CliContext& context) override {
    MessageLog log;
    const SnapshotRequest request{
        withSecrets_ ? Secrets::kIncluded : Secrets::kMasked, file_,
        format_ == "json" ? SnapshotFormat::kJson : SnapshotFormat::kText};
    return WithRouter(context, log, [&](CommandChannel& channel, Clock& clock) {
      return RunSnapshot(channel, clock, log, request, context.out, context.err);
    });
  }

 private:
  bool withSecrets_ = false;
  std::string file_;
  std::string format_ = "text";
};

}  // namespace

// Named in the table (subcommand_table.cpp).
extern const SubcommandRow kSnapshotRow{
    .name = "snapshot",
    .summary = "log in and write the router's whole set-up, page by page, as text",
    .logsIn = true,
    .takesDemo = false,
    .takesDryRun = false,
    .takesPreview = false,
    .make = [] { return std::unique_ptr<Subcommand>(new SnapshotSubcommand); },
};

}  // namespace quorvik
