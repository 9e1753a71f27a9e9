// quorvik-cli: the Quorvik console as a text program. The program's own
// options are here; each subcommand is a file of its own in cli/, one row of
// the table (cli/subcommand_table.cpp) that --help is built from. With no
// command, on a terminal: the console at an interactive prompt.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/pace_setting.h"
#include "frontends/text/cli/subcommand.h"
#include "frontends/text/exec_command.h"

namespace quorvik {
namespace {

// "a, b and c": the names of the table's rows that `pick` chooses.
template <class Pick>
std::string Names(Pick pick, const char* last) {
  std::vector<std::string> names;
  for (const SubcommandRow* row : SubcommandTable()) {
    if (pick(*row)) names.push_back(row->name);
  }
  std::string joined;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) joined += i + 1 == names.size() ? last : ", ";
    joined += names[i];
  }
  return joined;
}

void DeclareProgramOptions(CLI::App& app, ProgramOptions& options) {
  app.add_option("--connect-to", options.connectTo,
                 "make every router connection to HOST:PORT, whatever the router address")
      ->type_name("HOST:PORT");
  app.add_option(
         "--address", options.address,
         "exec, save, snapshot, discard, restore: the router's address (default: the saved one, "
         "else 192.168.1.1)")
      ->type_name("ADDRESS");
  app.add_option(
         "--password-file", options.passwordFile,
         "exec, save, snapshot, discard, restore: read the password from the first line of FILE "
         "(else QUORVIK_PASSWORD, else a prompt on the terminal)")
      ->type_name("FILE");
  app.add_option("--transcript", options.transcript,
                 "record every byte sent to and received from the router in FILE")
      ->type_name("FILE");
  app.add_flag("--demo", options.demo,
               "run, prompt: use a simulated router served on 127.0.0.1 with a random password");
  app.add_option("--demo-setup", options.demoSetUp,
                 "with --demo: the demo router's set-up, demo (PPPoE over 8/35 with NAT, two "
                 "inbound rules, a DHCP server, a static route and two SNMP communities) or "
                 "multi-pvc (eight PVCs); pppoe is another name for demo")
      ->type_name("SETUP")
      ->check(CLI::IsMember({"demo", "pppoe", "multi-pvc"}));
  app.add_flag("--preview", options.preview,
               "run: show the commands of each change (dialog Commands to Send) before it is "
               "sent; click Send or click Cancel");
  app.add_flag("--dry-run", options.dryRun,
               "run, restore: show the commands of each change and send none (reads go on)");
  app.add_option("--pace", options.pace,
                 "for this run: prompt (an exchange ends as soon as the router's prompt is "
                 "back) or fixed (the fixed pauses); default: the saved setting (the desktop "
                 "window's \"Fast Exchanges\"), else fixed")
      ->type_name("PACE");
  app.add_flag("--json", options.json,
               "print every record as one JSON object a line, {\"record\": KIND, ...}, instead "
               "of its text line");
  app.add_flag("--version", options.version, "print the version and exit");
}

// The interactive prompt takes what `run` takes.
constexpr SubcommandRow kPromptRow{.name = "prompt",
                                   .summary = "",
                                   .logsIn = false,
                                   .takesDemo = true,
                                   .takesDryRun = true,
                                   .takesPreview = true,
                                   .make = nullptr};

// Why the program options do not fit the subcommand; empty when they do.
std::string Misfit(const ProgramOptions& options, const SubcommandRow& row) {
  if (options.demo && !row.takesDemo) return "--demo is for run and the interactive prompt";
  // These send what the user asked for, or nothing: no change to preview.
  if (options.dryRun && !row.takesDryRun) {
    return "--dry-run is for " + Names([](const SubcommandRow& r) { return r.takesDryRun; }, ", ") +
           " and the interactive prompt";
  }
  if (options.preview && !row.takesPreview) {
    return "--preview is for run and the interactive prompt";
  }
  if (!row.logsIn && (!options.address.empty() || !options.passwordFile.empty())) {
    return "--address and --password-file are for " +
           Names([](const SubcommandRow& r) { return r.logsIn; }, " and ");
  }
  return {};
}

int Main(int argc, char** argv) {
  ProgramOptions options;
  CLI::App app{"quorvik-cli: the Quorvik router console as a text program", "quorvik-cli"};
  app.require_subcommand(0, 1);
  DeclareProgramOptions(app, options);

  struct Declared {
    const SubcommandRow* row;
    CLI::App* command;
    std::unique_ptr<Subcommand> subcommand;
  };
  std::vector<Declared> declared;
  for (const SubcommandRow* row : SubcommandTable()) {
    CLI::App* command = app.add_subcommand(row->name, row->summary);
    std::unique_ptr<Subcommand> subcommand = row->make();
    subcommand->Declare(*command);
    command->fallthrough();
    declared.push_back({row, command, std::move(subcommand)});
  }
  app.footer(std::string("With no command on a terminal: the interactive prompt.\n") +
             kConsoleFooter + "\n\n" + kExitStatusTable);

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    return UsageError(e.what());
  }
  if (options.version) {
    std::cout << "quorvik-cli " << QUORVIK_VERSION << '\n';
    return 0;
  }

  CliContext context{options,      std::nullopt,
                     std::nullopt, options.json ? RecordFormat::kJson : RecordFormat::kText,
                     std::cin,     std::cout,
                     std::cerr};
  // Given at all, even as an empty word, it must name a HOST:PORT: an empty
  // value silently ignored would send the connection to the router address.
  if (app.count("--connect-to") > 0) {
    context.connectTo = ParseHostPort(options.connectTo);
    if (!context.connectTo) {
      return UsageError("--connect-to takes HOST:PORT, not " +
                        (options.connectTo.empty() ? "an empty value" : options.connectTo));
    }
  }
  if (app.count("--pace") > 0) {
    context.pace = PaceFromName(options.pace);
    if (!context.pace) return UsageError(PaceUsage(options.pace));
  }

  Declared* chosen = nullptr;
  for (Declared& d : declared) {
    if (d.command->parsed()) chosen = &d;
  }
  if (const std::string misfit = Misfit(options, chosen ? *chosen->row : kPromptRow);
      !misfit.empty()) {
    return UsageError(misfit);
  }
  if (chosen) return chosen->subcommand->Run(context);

  // No subcommand: the prompt, which needs a terminal (a clash of the
  // console's options is told first).
  if (!(options.demo && context.connectTo) && !::isatty(STDIN_FILENO)) {
    return UsageError("no command: give " +
                      Names([](const SubcommandRow&) { return true; }, " or ") + " (see --help)");
  }
  return RunConsoleWith(context, std::nullopt);
}

}  // namespace
}  // namespace quorvik

int main(int argc, char** argv) {
  return quorvik::Main(argc, argv);
}
