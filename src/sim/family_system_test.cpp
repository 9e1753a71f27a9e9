// The system family: version, the batch queue, config save, restart and the
// state file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "sim/adsl_line.h"
#include "sim/router_setups.h"
#include "sim/state_file.h"
#include "sim/testing/console_traces.h"
#include "sim/testing/sim_fixture.h"

namespace quorvik::sim {
namespace {

using testing::Client;
using testing::SimFixture;
using testing::WordOf;

using SystemFamilyTest = SimFixture;

std::string ModeWord(Client& client) {
  return WordOf(client.Exchange("bsp mode\r\n"), "Modem Mode", 5).value_or("");
}

TEST_F(SystemFamilyTest, VersionLineCarriesTheFirmwareVersionAtWordFour) {
  for (const char* version : {"4.1.7", "2.0.0b"}) {
    router.options().firmwareVersion = version;
    const auto client = LoggedIn();
    const std::string reply = client->Exchange("version\r\n");
    EXPECT_EQ(WordOf(reply, "Version", 4), version) << reply;
    EXPECT_EQ(testing::LinesWith(reply, "Version"), 1);
  }
}

TEST_F(SystemFamilyTest, BatchLinesRunOnlyAfterExecuteAndTheDelay) {
  const auto client = LoggedIn();
  EXPECT_EQ(client->Exchange("batch add bsp gdmt\r\n"), "batch add bsp gdmt\r\n> ");
  EXPECT_EQ(client->Exchange("batch add  bsp  glite \r\n"), "batch add  bsp  glite \r\n> ");
  EXPECT_EQ(client->Exchange("batch list\r\n"),
            "batch list\r\n1: bsp gdmt\r\n2: bsp  glite \r\n> ");
  clock.Advance(60000);
  EXPECT_EQ(ModeWord(*client), "multi");

  EXPECT_EQ(client->Exchange("batch delay 5\r\n"), "batch delay 5\r\n> ");
  EXPECT_EQ(client->Exchange("batch execute\r\n"), "batch execute\r\n> ");
  const std::uint32_t executed = clock.NowMs();
  clock.Advance(4900);
  EXPECT_EQ(ModeWord(*client), "multi");
  EXPECT_EQ(router.running().adsl.mode, AdslMode::kMulti);
  clock.Advance(5000 - (clock.NowMs() - executed));
  EXPECT_EQ(router.running().adsl.mode, AdslMode::kGlite);
  EXPECT_EQ(ModeWord(*client), "glite");
  EXPECT_EQ(client->Exchange("batch list\r\n"), "batch list\r\nThe batch queue is empty\r\n> ");
}

TEST_F(SystemFamilyTest, TheConnectionStaysUsableAndALaterLoginSeesTheBatch) {
  auto client = LoggedIn();
  client->Exchange("batch add bsp ansi\r\n");
  client->Exchange("batch delay 5\r\n");
  client->Exchange("batch execute\r\n");
  EXPECT_EQ(ModeWord(*client), "multi");
  client.reset();
  clock.SleepMs(5000);
  EXPECT_EQ(ModeWord(*LoggedIn()), "Ansi");
}

TEST_F(SystemFamilyTest, ExecuteWithoutDelayRunsAtOnce) {
  const auto client = LoggedIn();
  client->Exchange("batch add bsp gdmt\r\n");
  client->Exchange("batch execute\r\n");
  EXPECT_EQ(ModeWord(*client), "gdmt");
}

TEST_F(SystemFamilyTest, BadBatchLinesAreAnsweredWithAnError) {
  const auto client = LoggedIn();
  for (const char* line :
       {"batch add\r\n", "batch delay\r\n", "batch delay five\r\n", "batch delay -1\r\n"}) {
    const std::string reply = client->Exchange(line);
    EXPECT_NE(reply.find("\r\nERROR: "), std::string::npos) << line;
  }
}

TEST_F(SystemFamilyTest, RestartLosesUnsavedChangesAndRefusesLoginsMeanwhile) {
  router.options().restartDownMs = 10000;
  auto client = LoggedIn();
  client->Exchange("bsp glite\r\n");
  EXPECT_EQ(client->Exchange("config save\r\n"), "config save\r\nConfiguration saved\r\n> ");
  client->Exchange("bsp ansi\r\n");
  client->Exchange("batch add bsp gdmt\r\n");
  EXPECT_EQ(router.saved().adsl.mode, AdslMode::kGlite);
  EXPECT_EQ(router.running().adsl.mode, AdslMode::kAnsi);

  client->connection().Send("restart\r\n");
  const std::string last = client->ReadUntil("never", 1000);
  EXPECT_TRUE(last.starts_with("restart\r\n")) << last;
  EXPECT_EQ(last.find('>'), std::string::npos);
  EXPECT_TRUE(client->closed);
  client.reset();

  EXPECT_TRUE(router.Refusing());
  clock.SleepMs(9000);
  EXPECT_FALSE(Client(network).Connect());
  clock.SleepMs(1000);
  EXPECT_FALSE(router.Refusing());
  const auto after = LoggedIn();
  EXPECT_EQ(ModeWord(*after), "glite");
  // The queue did not survive the restart, and the line is up again.
  EXPECT_EQ(after->Exchange("batch list\r\n"), "batch list\r\nThe batch queue is empty\r\n> ");
  EXPECT_TRUE(router.line().Showtime(clock.NowMs()));
}

// The DSL Monitoring page's "Reconnect" as the console sends it: the mode
// chosen is running and saved, and the line retrains.
TEST_F(SystemFamilyTest, TheDslPagesReconnectSavesTheModeAndRetrainsTheLine) {
  const struct {
    const char* trace;
    AdslMode mode;
  } cases[] = {
      {"gdmt", AdslMode::kGdmt},   {"glite", AdslMode::kGlite}, {"ansi", AdslMode::kAnsi},
      {"none", AdslMode::kAnsi},  // no mode chosen: the one running is saved
      {"multi", AdslMode::kMulti},
  };
  const auto client = LoggedIn();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.trace);
    clock.Advance(AdslLine::kRetrainMs);
    ASSERT_TRUE(router.line().Showtime(clock.NowMs()));
    const std::vector<std::string> lines = testing::DslReconnectLines(c.trace);
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines) {
      const std::string reply = client->Exchange(line);
      EXPECT_EQ(reply.find("ERROR"), std::string::npos) << line << reply;
    }
    EXPECT_EQ(router.running().adsl.mode, c.mode);
    EXPECT_EQ(router.saved(), router.running());
    EXPECT_FALSE(router.line().Showtime(clock.NowMs()));
    clock.Advance(AdslLine::kRetrainMs);
    EXPECT_TRUE(router.line().Showtime(clock.NowMs()));
  }
}

// "Discard Unsaved Changes..." as the console sends it: the router comes
// back with its saved set-up, the unsaved change gone.
TEST_F(SystemFamilyTest, TheDiscardBringsBackTheSavedSetUp) {
  auto client = LoggedIn();
  client->Exchange("bsp glite\r\n");
  client->Exchange("config save\r\n");
  client->Exchange("bsp ansi\r\n");
  const std::vector<std::string> lines = testing::DiscardLines();
  ASSERT_FALSE(lines.empty());
  ASSERT_EQ(lines.back(), "restart\r\n");  // the router goes: no prompt follows
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) client->Exchange(lines[i]);
  client->connection().Send(lines.back());
  client->ReadUntil("never", 1000);
  EXPECT_TRUE(client->closed);
  client.reset();
  clock.SleepMs(router.options().restartDownMs);
  EXPECT_EQ(ModeWord(*LoggedIn()), "glite");
  EXPECT_EQ(router.running(), router.saved());
}

// The factory-default run as the console sends it: the file's lines run and
// are saved before the restart, so the router comes back with them.
TEST_F(SystemFamilyTest, TheFactoryDefaultRunIsSavedBeforeTheRestart) {
  auto client = LoggedIn();
  client->Exchange("bsp glite\r\n");
  client->Script(testing::PageActionLines("route_add"));
  client->Exchange("config save\r\n");
  ASSERT_FALSE(router.saved().routes.empty());
  const std::vector<std::string> lines = testing::FactoryDefaultsLines();
  const auto restart = std::find(lines.begin(), lines.end(), "restart\r\n");
  ASSERT_NE(restart, lines.end());
  ASSERT_EQ(lines.back(), "@close\r\n");
  for (auto line = lines.begin(); line != restart; ++line) {
    client->connection().Send(*line);
    client->ReadUntil(">", 500);
  }
  client->connection().Send(*restart);
  client->ReadUntil("never", 1000);
  EXPECT_TRUE(client->closed);
  client.reset();
  clock.SleepMs(router.options().restartDownMs);
  auto after = LoggedIn();
  after->connection().Send(lines.back());
  EXPECT_TRUE(router.saved().routes.empty());
  EXPECT_EQ(router.saved().adsl.mode, AdslMode::kMulti);
  EXPECT_EQ(router.running(), router.saved());
}

TEST_F(SystemFamilyTest, QueuedRestartTakesTheRouterAway) {
  auto client = LoggedIn();
  client->Exchange("batch add restart\r\n");
  client->Exchange("batch add bsp gdmt\r\n");
  client->Exchange("batch execute\r\n");
  client->ReadUntil("never", 200);
  EXPECT_TRUE(client->closed);
  EXPECT_TRUE(router.Refusing());
  clock.SleepMs(router.options().restartDownMs);
  EXPECT_EQ(ModeWord(*LoggedIn()), "multi");
}

class StateFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("quorvik_sim_state_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    options_.stateFile = dir_ / "router.state";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path dir_;
  SimOptions options_;
  VirtualClock clock_;
};

TEST_F(StateFileTest, SavedConfigurationSurvivesANewRun) {
  {
    SimRouter router(options_, clock_);
    SimNetwork network(router, clock_);
    Client client(network);
    ASSERT_TRUE(client.Connect());
    client.Login();
    client.Exchange("bsp ansi\r\n");
    EXPECT_FALSE(std::filesystem::exists(*options_.stateFile));
    client.Exchange("config save\r\n");
    client.Exchange("bsp glite\r\n");
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_),
                          std::filesystem::directory_iterator()),
            1)
      << "no temporary left";
  EXPECT_EQ(ReadStateFile(*options_.stateFile),
            (std::vector<std::string>{"bsp ansi", "dhcpserver config flush",
                                      "dhcpserver config confirm", "dnsrelay config reset",
                                      "ip snmp access flush", "ip snmp access read public"}));

  SimRouter again(options_, clock_);
  EXPECT_EQ(again.running().adsl.mode, AdslMode::kAnsi);
  EXPECT_EQ(again.saved(), again.running());
  EXPECT_TRUE(again.line().Showtime(clock_.NowMs()));
}

TEST_F(StateFileTest, EveryFamilysConfigurationSurvivesANewRun) {
  for (RouterState start : {DemoRouterState(), MultiplePvcRouterState()}) {
    start.adsl.mode = AdslMode::kGlite;
    start.routes.push_back({"branch", "10.2.0.0", "192.168.1.253", "ff:ff:0:0", 5, 30});
    start.nat.inbound.push_back({"wan1", "21", "tcp", "192.168.1.5"});
    std::filesystem::remove(*options_.stateFile);  // or the router boots from the last one
    {
      SimRouter router(options_, clock_, start);
      SimNetwork network(router, clock_);
      Client client(network);
      ASSERT_TRUE(client.Connect());
      client.Login();
      EXPECT_EQ(client.Exchange("config save\r\n"), "config save\r\nConfiguration saved\r\n> ");
    }
    SimRouter again(options_, clock_);
    EXPECT_EQ(again.running(), start);
  }
}

TEST_F(StateFileTest, UnreadableOrStrangeFilesGiveTheFactoryConfiguration) {
  {
    std::ofstream file(*options_.stateFile);
    file << "# a comment\n\nno such command\r\nbsp gdmt\r\nrestart\nconfig save\n";
  }
  SimRouter router(options_, clock_);
  EXPECT_FALSE(router.Refusing());
  RouterState expected = DefaultRouterState();
  expected.adsl.mode = AdslMode::kGdmt;
  EXPECT_EQ(router.running(), expected);

  options_.stateFile = dir_ / "missing" / "router.state";
  SimRouter fresh(options_, clock_);
  EXPECT_EQ(fresh.running(), DefaultRouterState());
}

TEST_F(StateFileTest, SaveThatCannotBeWrittenIsNotConfirmed) {
  options_.stateFile = dir_ / "missing" / "router.state";
  SimRouter router(options_, clock_);
  SimNetwork network(router, clock_);
  Client client(network);
  ASSERT_TRUE(client.Connect());
  client.Login();
  const std::string reply = client.Exchange("config save\r\n");
  EXPECT_EQ(reply.find("Configuration saved"), std::string::npos) << reply;
  EXPECT_NE(reply.find("ERROR: "), std::string::npos) << reply;
}

}  // namespace
}  // namespace quorvik::sim
