// CliTest: runs quorvik-cli as a person would, against quorvik-router-sim
// on loopback. Every run gets its own scratch directory: the working
// directory (where default.dat is looked for), XDG_CONFIG_HOME (where the
// saved router address lives) and the files a test writes.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sim/testing/sim_process.h"
#include "tests/e2e_support.h"

namespace quorvik::e2e {

inline constexpr char kPassword[] = "s3cret";

class CliTest : public ::testing::Test {
 protected:
  CliTest() {
    std::filesystem::create_directories(work());
    std::filesystem::create_directories(config());
  }

  std::filesystem::path work() const { return dir_.path() / "work"; }
  std::filesystem::path config() const { return dir_.path() / "config"; }
  std::filesystem::path file(const std::string& name) const { return dir_.path() / name; }

  // Starts the simulated router (password kPassword unless args give one).
  void StartSim(std::vector<std::string> args = {}) {
    if (std::find(args.begin(), args.end(), "--password") == args.end()) {
      args.insert(args.begin(), {"--password", kPassword});
    }
    sim_ = std::make_unique<sim::SimProcess>(QUORVIK_ROUTER_SIM, dir_.path(), args);
    ASSERT_TRUE(sim_->running()) << ReadFile(dir_.path() / "sim.log");
  }
  std::string simConnectTo() const { return sim_->connectTo(); }

  // The saved router address, as the settings file holds it.
  void SaveRouterAddress(const std::string& address) {
    WriteFile(config() / "Velmar" / "Quorvik.conf", "[General]\nIPAddress=" + address + "\n");
  }

  ProcessResult Cli(const std::vector<std::string>& args, const std::string& input = {},
                    std::vector<std::pair<std::string, std::string>> env = {}) {
    ProcessSetup setup;
    setup.cwd = work();
    setup.env = {{"XDG_CONFIG_HOME", config().string()}, {"QUORVIK_LOOPBACK_ONLY", "1"}};
    setup.env.insert(setup.env.end(), env.begin(), env.end());
    setup.unsetEnv = {"QUORVIK_PASSWORD"};
    setup.input = input;
    return RunProcess(QUORVIK_CLI, args, setup);
  }

  // `quorvik-cli --connect-to SIM --transcript FILE run -` with the script.
  ProcessResult RunScript(const std::string& script) {
    return Cli({"--connect-to", simConnectTo(), "--transcript", transcript().string(), "run", "-"},
               script);
  }
  std::filesystem::path transcript() const { return file("transcript.log"); }

 private:
  TempDir dir_;
  std::unique_ptr<sim::SimProcess> sim_;
};

}  // namespace quorvik::e2e
