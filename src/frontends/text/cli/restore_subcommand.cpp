// restore [--dry-run] FILE: log in and bring the router back to a snapshot
// (frontends/text/setup_commands.h).
#include <CLI/CLI.hpp>

#include "app/quiet_desktop.h"
#include "frontends/text/cli/subcommand.h"
#include "frontends/text/setup_commands.h"

namespace quorvik {
namespace {

class RestoreSubcommand : public Subcommand {
 public:
  void Declare(CLI::App& command) override {
    command.add_option("FILE", file_, "the snapshot file")->type_name("FILE")->required();
    command.footer(
        "Each page that differs from FILE makes its own change (Route Table, SNMP and Inbound\n"
        "rows, the DHCP form, the Line Configuration last); each change's commands are printed "
        "before they are sent; then the\n"
        "configuration is saved. With --dry-run the commands are printed and none is sent.\n"
        "Exit: 0 ok, 1 login failed, 2 usage error, 3 a read or a change failed, or a page that\n"
        "differs is not restored (one line on standard error names it).");
  }

  int Run(const CliContext& context) override {
    MessageLog log;
    const RestoreRequest request{file_, context.options.dryRun};
    return WithRouter(context, log, [&](CommandChannel& channel, Clock& clock) {
      return RunRestore(channel, clock, log, request, context.out, context.err);
    });
  }

 private:
  std::string file_;
};

}  // namespace

const SubcommandRow kRestoreRow{
    .name = "restore",
    .summary = "log in and bring the router back to the set-up in a snapshot FILE",
    .logsIn = true,
    .takesDemo = false,
    .takesDryRun = true,
    .takesPreview = false,
    .make = [] { return std::unique_ptr<Subcommand>(new RestoreSubcommand); },
};

}  // namespace quorvik
