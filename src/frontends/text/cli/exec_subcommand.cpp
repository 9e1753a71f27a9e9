// exec LINE... | exec --file FILE|-: log in, type each line at the router,
// print its reply.
#include <CLI/CLI.hpp>
#include <cmath>
#include <iostream>

#include "frontends/text/cli/subcommand.h"
#include "frontends/text/exec_command.h"
#include "frontends/text/exec_reporter.h"
#include "platform/whole_file.h"

namespace quorvik {
namespace {

// The largest FILE exec reads its lines from.
constexpr std::size_t kMaxLinesFileBytes = std::size_t{16} << 20;
// The longest limit a line may be given: an hour.
constexpr double kMaxTimeoutSeconds = 3600;

std::optional<std::string> ReadAll(std::istream& in, std::string& error) {
  std::string text;
  char buffer[4096];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxLinesFileBytes) {
      error = "standard input is larger than " + std::to_string(kMaxLinesFileBytes) + " bytes";
      return std::nullopt;
    }
  }
  return text;
}

class ExecSubcommand : public Subcommand {
 public:
  void Declare(CLI::App& command) override {
    command.add_option("LINE", arguments_,
                       "a command line; C escapes (\\r \\n \\t \\\\ \\xHH) are undone and "
                       "\"\\r\\n\" is added unless it ends in \"\\n\"");
    command
        .add_option("--file", file_,
                    "send one line per line of FILE (- : standard input), with the same escapes, "
                    "instead of LINE arguments")
        ->type_name("FILE");
    command.add_option("--timeout", timeoutSeconds_, "the limit of each line's reply (default 5)")
        ->type_name("SECONDS");
    command.add_flag("--fail-on-refusal", failOnRefusal_,
                     "stop with exit status 5 after the reply of the first line the router "
                     "refused");
    command.footer(
        "Prints \"reply <escaped text>\" per reply, \"box <caption>: <text>\" per message and\n"
        "\"notice <caption>: ...\" for the Possible Errors notice. Stops at the first failed\n"
        "exchange. Exit: 0 ok, 1 the password was refused, 2 usage error, 3 an exchange failed,\n"
        "5 a line was refused (with --fail-on-refusal), 6 the router could not be reached.");
  }

  int Run(const CliContext& context) override {
    if (arguments_.empty() == file_.empty()) {
      return UsageError("exec takes LINE arguments or --file FILE (one of the two)");
    }
    if (!std::isfinite(timeoutSeconds_) || timeoutSeconds_ <= 0 ||
        timeoutSeconds_ > kMaxTimeoutSeconds) {
      return UsageError("--timeout takes a number of seconds above 0 and at most 3600");
    }
    std::vector<std::string> lines;
    if (!file_.empty()) {
      std::string error;
      const std::optional<std::string> text = file_ == "-"
                                                  ? ReadAll(context.in, error)
                                                  : ReadWholeFile(file_, kMaxLinesFileBytes, error);
      if (!text) return UsageError(error);
      std::optional<std::vector<std::string>> fromFile = CommandLinesOfFile(*text, error);
      if (!fromFile) return UsageError((file_ == "-" ? "standard input" : file_) + " " + error);
      lines = std::move(*fromFile);
    }
    for (const std::string& argument : arguments_) {
      std::string error;
      std::optional<std::string> line = PrepareCommandLine(argument, error);
      if (!line) return UsageError(error);
      lines.push_back(std::move(*line));
    }
    const ExecOptions options{static_cast<std::uint32_t>(std::lround(timeoutSeconds_ * 1000)),
                              failOnRefusal_};
    RecordWriter out(context.out, context.format);
    ExecReporter reporter(out);
    return WithRouter(context, reporter, [&](CommandChannel& channel, Clock&) {
      return RunExec(channel, lines, out, options);
    });
  }

 private:
  std::vector<std::string> arguments_;
  std::string file_;
  double timeoutSeconds_ = 5;
  bool failOnRefusal_ = false;
};

}  // namespace

// Named in the table (subcommand_table.cpp).
extern const SubcommandRow kExecRow{
    .name = "exec",
    .summary = "log in, type each LINE at the router, print replies",
    .logsIn = true,
    .takesDemo = false,
    .takesDryRun = false,
    .takesPreview = false,
    .make = [] { return std::unique_ptr<Subcommand>(new ExecSubcommand); },
};

}  // namespace quorvik
