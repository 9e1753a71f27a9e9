// quorvik-cli: the Quorvik console as a text program.
//   exec LINE...     log in, type each line at the router, print its reply
//   save             log in and save the router's configuration
//   snapshot [FILE]  log in and write the router's whole set-up as text
//   diff A B         what differs between two snapshots
//   discard          log in and restart the router without saving
//   restore FILE     log in and bring the router back to a snapshot
//   run [SCRIPT|-]   the console (Log In dialog, then the sheet) driven by a script
//   (no command, on a terminal) the same console at an interactive prompt
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/pace_setting.h"
#include "app/quiet_desktop.h"
#include "channel/command_channel.h"
#include "channel/transcript.h"
#include "frontends/text/exec_command.h"
#include "frontends/text/exec_reporter.h"
#include "frontends/text/login_inputs.h"
#include "frontends/text/run_command.h"
#include "frontends/text/setup_commands.h"
#include "platform/clock.h"
#include "platform/escape.h"
#include "platform/settings_store.h"
#include "platform/tcp_connection.h"

namespace quorvik {
namespace {

constexpr char kRunFooter[] =
    "The script starts in the Log In dialog. When it ends (or on quit) while windows are open,\n"
    "every open dialog is cancelled and the sheet ends without its Close steps, so nothing is\n"
    "saved; the connection is dropped and the exit status is 0. A script error prints\n"
    "\"error line N: ...\" on standard error and exits with 2; a Yes/No question with no\n"
    "queued answer is printed and exits with 4.";

// The message may hold what the user typed or a script held: escaped, as
// the records are, so that no byte of it reaches the terminal raw.
int UsageError(const std::string& message) {
  std::cerr << "quorvik-cli: " << EscapeBytes(message) << '\n';
  return kExitUsage;
}

struct Options {
  std::string connectTo;
  std::string address;
  std::string passwordFile;
  std::string transcript;
  bool demo = false;
  bool preview = false;
  bool dryRun = false;
  std::string demoSetUp = "pppoe";
  std::string pace;
  bool version = false;
  std::vector<std::string> lines;
  std::string script;
  bool withSecrets = false;
  std::string snapshotFile;
  std::vector<std::string> diffFiles;
  std::string restoreFile;
};

bool HasControlCharacter(const std::string& text) {
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) return true;
  }
  return false;
}

// The commands that log in to the router (exec, save, snapshot, discard):
// the address, the password and the transcript as the options give them,
// then `run` on a channel that reports to `reporter`.
template <class Run>
int WithRouter(const Options& options, std::optional<HostPort> connectTo, std::optional<Pace> pace,
               ChannelReporter& reporter, Run run) {
  // The settings file is read only for what the command line leaves open.
  std::optional<IniSettingsStore> settings;
  const auto saved = [&settings]() -> SettingsStore& {
    if (!settings) settings.emplace(IniSettingsStore::DefaultPath());
    return *settings;
  };
  std::string address = options.address;
  if (address.empty()) address = SavedRouterAddress(saved());
  if (!pace) pace = SavedPace(saved());
  PasswordResult password = ObtainPassword(
      options.passwordFile.empty() ? std::nullopt
                                   : std::optional<std::filesystem::path>(options.passwordFile));
  if (!password.password) return UsageError(password.error);
  if (HasControlCharacter(*password.password)) {
    return UsageError("the password holds a control character; it is not sent to the router");
  }
  std::optional<Transcript> transcript;
  if (!options.transcript.empty()) {
    transcript.emplace(options.transcript);
    if (!transcript->ok()) {
      return UsageError("cannot write the transcript " + options.transcript + ": " +
                        transcript->error());
    }
  }

  TcpOptions tcp;
  tcp.connectTo = std::move(connectTo);
  TcpNetwork network(tcp);
  SystemClock clock;
  CommandChannel channel(network, clock, reporter);
  if (transcript) channel.SetTranscript(&*transcript);
  channel.SetRouterAddress(address);
  channel.SetRouterPassword(*password.password);
  channel.SetPace(*pace);
  return run(channel, clock);
}

int ExecOrSave(const Options& options, std::optional<HostPort> connectTo, std::optional<Pace> pace,
               bool save) {
  std::vector<std::string> lines;
  for (const std::string& argument : options.lines) {
    std::string error;
    std::optional<std::string> line = PrepareCommandLine(argument, error);
    if (!line) return UsageError(error);
    lines.push_back(std::move(*line));
  }
  ExecReporter reporter(std::cout);
  return WithRouter(options, connectTo, pace, reporter, [&](CommandChannel& channel, Clock&) {
    return save ? RunSave(channel) : RunExec(channel, lines, std::cout);
  });
}

int Main(int argc, char** argv) {
  Options options;
  CLI::App app{"quorvik-cli: the Quorvik router console as a text program", "quorvik-cli"};
  app.require_subcommand(0, 1);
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
                 "with --demo: the demo router's set-up, pppoe (PPPoE with NAT, two inbound "
                 "rules, a DHCP server, a static route) or multi-pvc (eight PVCs)")
      ->type_name("SETUP")
      ->check(CLI::IsMember({"pppoe", "multi-pvc"}));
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
  app.add_flag("--version", options.version, "print the version and exit");

  CLI::App* exec =
      app.add_subcommand("exec", "log in, type each LINE at the router, print replies");
  exec->add_option("LINE", options.lines,
                   "a command line; C escapes (\\r \\n \\t \\\\ \\xHH) are undone and \"\\r\\n\" "
                   "is added unless it ends in \"\\n\"")
      ->required();
  exec->footer(
      "Prints \"reply <escaped text>\" per reply, \"box <caption>: <text>\" per message and\n"
      "\"notice <caption>: ...\" for the Possible Errors notice. Stops at the first failed\n"
      "exchange. Exit: 0 ok, 1 login failed, 2 usage error, 3 an exchange failed.");
  CLI::App* save = app.add_subcommand("save", "log in and save the router's configuration");
  CLI::App* snapshot = app.add_subcommand(
      "snapshot", "log in and write the router's whole set-up, page by page, as text");
  snapshot->add_flag("--with-secrets", options.withSecrets,
                     "put the PPP password and the write communities in (FILE is then readable "
                     "by its owner only)");
  snapshot->add_option("FILE", options.snapshotFile, "the file to write, or - for standard output")
      ->type_name("FILE");
  snapshot->footer(
      "Reads every page as the console's pages read it and sends nothing else. FILE is written\n"
      "whole or not at all. Exit: 0 ok, 1 login failed, 2 usage error, 3 a read failed (one\n"
      "line on standard error says which; an existing FILE is left as it was).");
  CLI::App* diff = app.add_subcommand("diff", "what differs between two snapshots");
  diff->add_option("A B", options.diffFiles, "the two snapshot files (- : standard input)")
      ->expected(2)
      ->required();
  diff->footer(
      "Section by section: the header, then \"- KEY = VALUE\" for A's lines and\n"
      "\"+ KEY = VALUE\" for B's. Exit: 0 the same (no output), 1 they differ, 2 a file cannot\n"
      "be read or is not a snapshot.");
  CLI::App* discard = app.add_subcommand(
      "discard", "log in and restart the router without saving, back to its saved set-up");
  discard->footer(
      "Sends \"restart\", waits 15 s and logs in again; never \"config save\". Exit: 0 ok,\n"
      "1 login failed, 2 usage error, 3 the login after the restart failed.");
  CLI::App* restore = app.add_subcommand(
      "restore", "log in and bring the router back to the set-up in a snapshot FILE");
  restore->add_option("FILE", options.restoreFile, "the snapshot file")
      ->type_name("FILE")
      ->required();
  restore->footer(
      "Each page that differs from FILE makes its own change (Route Table, SNMP and Inbound\n"
      "rows, the DHCP form, the Line Configuration last); each change's commands are printed "
      "before they are sent; then the\n"
      "configuration is saved. With --dry-run the commands are printed and none is sent.\n"
      "Exit: 0 ok, 1 login failed, 2 usage error, 3 a read or a change failed, or a page that\n"
      "differs is not restored (one line on standard error names it).");
  CLI::App* run = app.add_subcommand("run", "run the console driven by a script (- : stdin)");
  run->add_option("SCRIPT", options.script, "the script FILE, or - for standard input")
      ->type_name("FILE");
  run->footer(kRunFooter);
  app.footer(std::string("With no command on a terminal: the interactive prompt.\n") + kRunFooter);
  for (CLI::App* sub : {exec, save, snapshot, diff, discard, restore, run}) sub->fallthrough();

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

  std::optional<HostPort> connectTo;
  // Given at all, even as an empty word, it must name a HOST:PORT: an empty
  // value silently ignored would send the connection to the router address.
  if (app.count("--connect-to") > 0) {
    connectTo = ParseHostPort(options.connectTo);
    if (!connectTo) {
      return UsageError("--connect-to takes HOST:PORT, not " +
                        (options.connectTo.empty() ? "an empty value" : options.connectTo));
    }
  }
  std::optional<Pace> pace;
  if (app.count("--pace") > 0) {
    pace = PaceFromName(options.pace);
    if (!pace) return UsageError(PaceUsage(options.pace));
  }
  const bool logsIn = exec->parsed() || save->parsed() || snapshot->parsed() || discard->parsed() ||
                      restore->parsed();
  if (options.demo && (logsIn || diff->parsed())) {
    return UsageError("--demo is for run and the interactive prompt");
  }
  // These send what the user asked for, or nothing: no change to preview.
  if ((logsIn && !restore->parsed()) || diff->parsed()) {
    if (options.dryRun) return UsageError("--dry-run is for run and the interactive prompt");
    if (options.preview) return UsageError("--preview is for run and the interactive prompt");
  }
  if (exec->parsed() || save->parsed()) return ExecOrSave(options, connectTo, pace, save->parsed());
  if (snapshot->parsed()) {
    MessageLog log;
    const SnapshotRequest request{options.withSecrets ? Secrets::kIncluded : Secrets::kMasked,
                                  options.snapshotFile};
    return WithRouter(options, connectTo, pace, log, [&](CommandChannel& channel, Clock& clock) {
      return RunSnapshot(channel, clock, log, request, std::cout, std::cerr);
    });
  }
  if (restore->parsed()) {
    if (options.preview) return UsageError("--preview is for run and the interactive prompt");
    // The whole file is checked before the password is asked for and the
    // router reached.
    const std::optional<Snapshot> file = LoadRestoreFile(options.restoreFile, std::cerr);
    if (!file) return kExitUsage;
    MessageLog log;
    const RestoreRequest request{options.restoreFile, options.dryRun};
    return WithRouter(options, connectTo, pace, log, [&](CommandChannel& channel, Clock& clock) {
      return RunRestore(channel, clock, log, *file, request, std::cout, std::cerr);
    });
  }
  if (discard->parsed()) {
    ExecReporter reporter(std::cout);
    return WithRouter(options, connectTo, pace, reporter,
                      [&](CommandChannel& channel, Clock& clock) {
                        return RunDiscard(channel, clock, reporter);
                      });
  }
  if (!logsIn && (!options.address.empty() || !options.passwordFile.empty())) {
    return UsageError(
        "--address and --password-file are for exec, save, snapshot, discard and restore");
  }
  if (diff->parsed()) {
    return RunDiff(options.diffFiles[0], options.diffFiles[1], std::cin, std::cout, std::cerr);
  }
  if (options.demo && connectTo) return UsageError("--demo and --connect-to exclude each other");
  RunRequest request;
  request.connectTo = connectTo;
  request.demo = options.demo;
  request.preview = options.preview;
  request.dryRun = options.dryRun;
  request.demoMultiplePvc = options.demoSetUp == "multi-pvc";
  request.pace = pace;
  if (!options.transcript.empty()) request.transcript = options.transcript;
  if (run->parsed()) {
    request.script = options.script.empty() ? "-" : options.script;
  } else if (!::isatty(STDIN_FILENO)) {
    return UsageError(
        "no command: give exec, save, snapshot, diff, discard, restore or run (see --help)");
  }
  return RunConsole(request, std::cout, std::cerr);
}

}  // namespace
}  // namespace quorvik

int main(int argc, char** argv) {
  return quorvik::Main(argc, argv);
}
