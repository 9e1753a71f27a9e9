// The README's examples, run as they stand against quorvik-router-sim: the
// quorvik-cli command lines of its "sh" blocks that reach the example router
// (127.0.0.1:2323, here the test's own router on a free port), each ending
// with exit status 0 or the one its comment promises, and its example
// script. An example that stops working fails here, not in a
// reader's terminal.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/e2e_fixture.h"

namespace quorvik::e2e {
namespace {

constexpr char kExampleRouter[] = "127.0.0.1:2323";

std::string Readme() {
  std::ifstream in(std::string(QUORVIK_SOURCE_DIR) + "/README.md");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The lines of every fenced block of this kind ("sh", "text").
std::vector<std::vector<std::string>> Blocks(const std::string& readme, const std::string& kind) {
  std::vector<std::vector<std::string>> blocks;
  std::istringstream lines(readme);
  std::string line;
  bool inside = false;
  while (std::getline(lines, line)) {
    if (!inside && line == "```" + kind) {
      inside = true;
      blocks.emplace_back();
    } else if (inside && line == "```") {
      inside = false;
    } else if (inside) {
      blocks.back().push_back(line);
    }
  }
  return blocks;
}

// The exit status a line's comment promises ("# exit status N: ..."), else 0.
int PromisedStatus(const std::string& line) {
  const std::size_t comment = line.find(" # ");
  if (comment == std::string::npos) return 0;
  const std::size_t at = line.find("exit status ", comment);
  return at == std::string::npos ? 0 : std::atoi(line.c_str() + at + 12);
}

std::string WithPort(std::string line, const std::string& connectTo) {
  for (std::size_t at = line.find(kExampleRouter); at != std::string::npos;
       at = line.find(kExampleRouter, at + connectTo.size())) {
    line.replace(at, std::string(kExampleRouter).size(), connectTo);
  }
  return line;
}

class ReadmeTest : public CliTest {};

TEST_F(ReadmeTest, ItsExamplesRunAsShown) {
  StartSim({"--password", "admin", "--setup", "demo"});
  const std::string readme = Readme();
  ProcessSetup setup;
  setup.cwd = work();
  // mktemp makes its files here, so that a run leaves nothing behind.
  std::filesystem::create_directories(file("tmp"));
  setup.env = {
      {"XDG_CONFIG_HOME", config().string()},
      {"TMPDIR", file("tmp").string()},
      {"QUORVIK_LOOPBACK_ONLY", "1"},
      {"PATH", std::filesystem::path(QUORVIK_CLI).parent_path().string() + ":/usr/bin:/bin"}};
  setup.unsetEnv = {"QUORVIK_PASSWORD"};

  int commands = 0;
  for (const auto& block : Blocks(readme, "sh")) {
    for (const std::string& line : block) {
      // A comment after the command is left to the shell.
      if (line.find("quorvik-cli") == std::string::npos ||
          line.find(kExampleRouter) == std::string::npos ||
          line.find(" run ") != std::string::npos) {
        continue;
      }
      SCOPED_TRACE(line);
      const ProcessResult r = RunProcess("/bin/sh", {"-c", WithPort(line, simConnectTo())}, setup);
      EXPECT_EQ(r.exitCode, PromisedStatus(line)) << r.out << r.err;
      EXPECT_EQ(r.out.find("ERROR"), std::string::npos) << r.out;
      EXPECT_EQ(r.out.find("box "), std::string::npos) << r.out;
      ++commands;
    }
  }
  EXPECT_GE(commands, 2);
  // Nothing lands where the examples run: in a checkout a password file
  // there would be one "git add" away from the repository.
  EXPECT_TRUE(std::filesystem::is_empty(work()));

  // The example script, run the way the README's command line runs it.
  std::string runLine;
  for (const auto& block : Blocks(readme, "sh")) {
    for (const std::string& line : block) {
      if (line.find("quorvik-cli") != std::string::npos &&
          line.find(" run script.qvs") != std::string::npos) {
        runLine = WithPort(line, simConnectTo());
      }
    }
  }
  ASSERT_FALSE(runLine.empty());
  bool ran = false;
  for (const auto& block : Blocks(readme, "text")) {
    if (block.empty() || block[0].find("script.qvs") == std::string::npos) continue;
    std::ofstream script(work() / "script.qvs");
    for (const std::string& line : block) script << line << '\n';
    script.close();
    SCOPED_TRACE(runLine);
    const ProcessResult r = RunProcess("/bin/sh", {"-c", runLine}, setup);
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    for (const char* record : {"form Line Configuration", "form DSL Monitoring", "dialog About"}) {
      EXPECT_NE(r.out.find(record), std::string::npos) << record << "\n" << r.out;
    }
    EXPECT_EQ(r.out.find("box Error"), std::string::npos) << r.out;
    ran = true;
  }
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace quorvik::e2e
