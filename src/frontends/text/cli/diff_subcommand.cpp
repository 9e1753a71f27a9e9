// diff A B: what differs between two snapshots (frontends/text/setup_commands.h).
#include <CLI/CLI.hpp>

#include "frontends/text/cli/subcommand.h"
#include "frontends/text/setup_commands.h"

namespace quorvik {
namespace {

class DiffSubcommand : public Subcommand {
 public:
  void Declare(CLI::App& command) override {
    command.add_option("--format", format_, "text (the default) or json: one JSON object")
        ->type_name("FORMAT")
        ->check(CLI::IsMember({"text", "json"}));
    command.add_option("A B", files_, "the two snapshot files (- : standard input)")
        ->expected(2)
        ->required();
    command.footer(
        "Section by section: the header, then \"- KEY = VALUE\" for A's lines and\n"
        "\"+ KEY = VALUE\" for B's. Exit: 0 the same (no output), 1 they differ, 2 a file cannot\n"
        "be read or is not a snapshot.");
  }

  int Run(const CliContext& context) override {
    return RunDiff(files_[0], files_[1], context.in, context.out, context.err,
                   format_ == "json" ? SnapshotFormat::kJson : SnapshotFormat::kText);
  }

 private:
  std::vector<std::string> files_;
  std::string format_ = "text";
};

}  // namespace

// Named in the table (subcommand_table.cpp).
extern const SubcommandRow kDiffRow{
    .name = "diff",
    .summary = "what differs between two snapshots",
    .logsIn = false,
    .takesDemo = false,
    .takesDryRun = false,
    .takesPreview = false,
    .make = [] { return std::unique_ptr<Subcommand>(new DiffSubcommand); },
};

}  // namespace quorvik
