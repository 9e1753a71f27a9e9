// restore [--dry-run] FILE: log in and bring the router back to a snapshot
// (frontends/text/setup_commands.h).
#include <CLI/CLI.hpp>

#include "app/quiet_desktop.h"
#include "frontends/text/cli/subcommand.h"
#include "frontends/text/exec_command.h"
#include "frontends/text/setup_commands.h"

namespace quorvik {
namespace {

class RestoreSubcommand : public Subcommand {
 public:
  void Declare(CLI::App& command) override {
    command.add_option("FILE", file_, "the snapshot file")->type_name("FILE")->required();
    command.footer(
        "FILE is checked whole first (FILE:LINE: per fault, exit 2, nothing sent). Each page\n"
        "that differs from FILE then makes its own change, in this order: the Line\n"
        "Configuration (first: its Apply sets up the WAN side afresh), the Multiple PVC table,\n"
        "the Inbound, Route Table and SNMP rows (as sets: wherever the router lists them), the\n"
        "DHCP form, the ADSL mode; each change's commands are printed before they are sent, and\n"
        "every change is worked out before the first is sent; then the configuration is saved.\n"
        "A secret FILE holds as ******** is kept as the router has it (a note says so). Ends\n"
        "with \"restored changed=yes|no saved=yes|no pages=...\". With --dry-run the commands\n"
        "are printed and none is sent.\n"
        "Exit: 0 ok, 1 the password was refused, 2 usage error or a fault in FILE, 3 a read or\n"
        "a change failed, a refused one too (the line says which pages the router took,\n"
        "applied but not saved: save keeps them, discard drops them), or something that\n"
        "differs is not restored (one line on standard error names it: a secret FILE masks and\n"
        "the router lacks), 6 the router could not be reached.");
  }

  int Run(const CliContext& context) override {
    // The whole file is checked before the password is asked for and the
    // router reached.
    const std::optional<Snapshot> file = LoadRestoreFile(file_, context.err);
    if (!file) return kExitUsage;
    MessageLog log;
    const RestoreRequest request{file_, context.options.dryRun, context.format};
    return WithRouter(context, log, [&](CommandChannel& channel, Clock& clock) {
      return RunRestore(channel, clock, log, *file, request, context.out, context.err);
    });
  }

 private:
  std::string file_;
};

}  // namespace

// Named in the table (subcommand_table.cpp).
extern const SubcommandRow kRestoreRow{
    .name = "restore",
    .summary = "log in and bring the router back to the set-up in a snapshot FILE",
    .logsIn = true,
    .takesDemo = false,
    .takesDryRun = true,
    .takesPreview = false,
    .make = [] { return std::unique_ptr<Subcommand>(new RestoreSubcommand); },
};

}  // namespace quorvik
