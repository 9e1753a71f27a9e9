// The quorvik program's command line, run as a child process: help and
// version need no display, every usage error ends with status 2 and one
// line on standard error before any window appears, and a missing display
// is told apart from Qt's own choice of window system.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e_support.h"

namespace quorvik {
namespace {

using e2e::ProcessResult;
using e2e::ProcessSetup;

// No window system at all, unless a case asks for the offscreen one.
ProcessResult Quorvik(const std::vector<std::string>& args, bool offscreen = false) {
  ProcessSetup setup;
  setup.unsetEnv = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
  if (offscreen) setup.env = {{"QT_QPA_PLATFORM", "offscreen"}};
  return e2e::RunProcess(QUORVIK_BIN, args, setup);
}

TEST(QuorvikProgramTest, HelpAndVersionNeedNoDisplay) {
  const ProcessResult help = Quorvik({"--help"});
  EXPECT_EQ(help.exitCode, 0) << help.err;
  EXPECT_EQ(help.err, "");
  for (const char* option : {"Usage: quorvik", "--connect-to HOST:PORT", "--transcript FILE",
                             "--pace PACE", "--demo", "--version"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
  EXPECT_EQ(help.out.find("--screenshots"), std::string::npos);

  const ProcessResult version = Quorvik({"--version"});
  EXPECT_EQ(version.exitCode, 0) << version.err;
  EXPECT_EQ(version.out, std::string("quorvik ") + QUORVIK_VERSION + "\n");
  EXPECT_EQ(version.err, "");
}

TEST(QuorvikProgramTest, UsageErrorsEndBeforeAnyWindow) {
  struct Case {
    std::vector<std::string> args;
    std::string err;
    bool offscreen = false;
  };
  const Case cases[] = {
      {{"--connect-to", "router"}, "quorvik: --connect-to takes HOST:PORT, not router\n"},
      {{"--connect-to", "127.0.0.1:0"}, "quorvik: --connect-to takes HOST:PORT, not 127.0.0.1:0\n"},
      {{"--connect-to", "127.0.0.1:65536"},
       "quorvik: --connect-to takes HOST:PORT, not 127.0.0.1:65536\n"},
      {{"--connect-to", ":23"}, "quorvik: --connect-to takes HOST:PORT, not :23\n"},
      {{"--connect-to", "127.0.0.1:"}, "quorvik: --connect-to takes HOST:PORT, not 127.0.0.1:\n"},
      {{"--connect-to", "a:1:2"}, "quorvik: --connect-to takes HOST:PORT, not a:1:2\n"},
      // What the user typed comes back escaped: no escape sequence reaches the terminal.
      {{"--connect-to", "\x1b[2J"}, "quorvik: --connect-to takes HOST:PORT, not \\x1b[2J\n"},
      // An empty value is no HOST:PORT either: it must not quietly mean
      // "connect where the router address says".
      {{"--connect-to", ""}, "quorvik: --connect-to takes HOST:PORT, not an empty value\n"},
      {{"--demo", "--connect-to", "127.0.0.1:2323"},
       "quorvik: --demo and --connect-to exclude each other\n"},
      {{"--bogus"}, "quorvik: unknown option --bogus\n"},
      {{"--pace", "slow"}, "quorvik: --pace takes prompt or fixed, not slow\n"},
      {{"--pace", "Prompt"}, "quorvik: --pace takes prompt or fixed, not Prompt\n"},
      {{"--pace", ""}, "quorvik: --pace takes prompt or fixed, not an empty value\n"},
      // Qt's own options get past the command line; one Qt does not know
      // is refused once Qt has had its pick.
      {{"-bogus"}, "quorvik: unknown argument -bogus\n", true},
      {{"--transcript", "/nonexistent-dir/t.txt"},
       "quorvik: cannot write the transcript /nonexistent-dir/t.txt\n",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front() + (c.args.size() > 1 ? " " + c.args[1] : ""));
    const ProcessResult r = Quorvik(c.args, c.offscreen);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    // The offscreen platform may add remarks of its own before ours.
    ASSERT_GE(r.err.size(), c.err.size()) << r.err;
    EXPECT_EQ(r.err.substr(r.err.size() - c.err.size()), c.err);
  }
}

TEST(QuorvikProgramTest, WithoutADisplayOnlyQtsOwnChoiceGoesOn) {
  const ProcessResult bare = Quorvik({});
  EXPECT_EQ(bare.exitCode, 1);
  EXPECT_EQ(bare.err,
            "quorvik: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); quorvik-cli is the "
            "console for a terminal\n");

  // -platform picks the window system itself: Qt starts (and then refuses
  // the argument it does not know, which ends the run before any window).
  const ProcessResult platform = Quorvik({"-platform", "offscreen", "-bogus"});
  EXPECT_EQ(platform.exitCode, 2) << platform.err;
  EXPECT_NE(platform.err.find("quorvik: unknown argument -bogus\n"), std::string::npos)
      << platform.err;
}

}  // namespace
}  // namespace quorvik
