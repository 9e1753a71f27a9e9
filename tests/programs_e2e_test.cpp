// quorvik-cli and quorvik-router-sim as a person starts them: --version
// answers like quorvik's, and --help names each argument (HOST:PORT, FILE)
// under the program's own name, not the path it was started by.
#include <gtest/gtest.h>

#include "tests/e2e_support.h"

namespace quorvik::e2e {
namespace {

TEST(Programs, VersionAndHelp) {
  struct Case {
    const char* program;
    const char* name;
    std::vector<const char*> helpHolds;
  };
  const Case cases[] = {
      {QUORVIK_CLI, "quorvik-cli",
       {"Usage: quorvik-cli ", "--connect-to HOST:PORT", "--password-file FILE",
        "--transcript FILE", "--demo-setup SETUP"}},
      {QUORVIK_ROUTER_SIM, "quorvik-router-sim",
       {"Usage: quorvik-router-sim ", "--listen HOST:PORT", "--state FILE", "--port-file FILE",
        "--password-file FILE"}},
  };
  ProcessSetup setup;
  setup.cwd = std::filesystem::temp_directory_path();
  setup.env = {{"QUORVIK_LOOPBACK_ONLY", "1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProcessResult version = RunProcess(c.program, {"--version"}, setup);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, std::string(c.name) + " " + QUORVIK_VERSION + "\n");
    const ProcessResult help = RunProcess(c.program, {"--help"}, setup);
    EXPECT_EQ(help.exitCode, 0);
    for (const char* text : c.helpHolds) EXPECT_NE(help.out.find(text), std::string::npos) << text;
    EXPECT_EQ(help.out.find("/bin/"), std::string::npos) << help.out;
  }
}

}  // namespace
}  // namespace quorvik::e2e
