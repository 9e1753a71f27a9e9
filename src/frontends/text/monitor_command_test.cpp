// quorvik-cli monitor's loop against the in-process simulated router on a
// virtual clock: the sample records (text and JSON) of a drifting line and
// of a line held down, what goes to the router, and a router that goes
// away and comes back.
#include "frontends/text/monitor_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "channel/command_channel.h"
#include "monitor/history_file.h"
#include "monitor/line_metrics.h"
#include "platform/testing/faulty_network.h"
#include "platform/testing/temp_dir.h"
#include "sim/sim_network.h"
#include "sim/sim_router.h"

namespace quorvik {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// "key=value" of a text record.
std::string Field(const std::string& record, const std::string& key) {
  const std::size_t at = record.find(' ' + key + '=');
  if (at == std::string::npos) return "<none>";
  const std::size_t start = at + key.size() + 2;
  return record.substr(start, record.find(' ', start) - start);
}

class MonitorCommandTest : public ::testing::Test {
 protected:
  MonitorCommandTest() {
    channel.SetRouterAddress("127.0.0.1");
    channel.SetRouterPassword(sim::SimOptions{}.password);
    channel.SetPace(Pace::kPrompt);
    hooks.wallClock = [this] { return wallMs + clock.NowMs(); };
    hooks.metrics = &metrics;
  }

  int Run(const MonitorRequest& request) {
    return RunMonitor(channel, clock, log, request, hooks, out, err);
  }

  // The command lines the router was sent, once each, the password aside.
  std::set<std::string> LinesSent() const {
    std::set<std::string> sent;
    for (std::string line : router.ReceivedLines()) {
      while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
      if (line != sim::SimOptions{}.password) sent.insert(line);
    }
    return sent;
  }

  VirtualClock clock;
  sim::SimRouter router{sim::SimOptions{}, clock};
  sim::SimNetwork simNetwork{router, clock};
  testing::FaultyNetwork network{simNetwork};
  MonitorReporter log;
  CommandChannel channel{network, clock, log};
  LineMetrics metrics;
  MonitorHooks hooks;
  std::int64_t wallMs = 1798000000000;
  std::ostringstream out, err;
};

TEST_F(MonitorCommandTest, EachSampleOfTheDriftingLineIsOneRecordAndOnlyReadsGoOut) {
  MonitorRequest request;
  request.samples = 6;
  ASSERT_EQ(Run(request), 0);

  const std::vector<std::string> records = Lines(out.str());
  ASSERT_EQ(records.size(), 6u);
  std::set<std::string> margins;
  std::int64_t lastTx = -1;
  for (const std::string& r : records) {
    SCOPED_TRACE(r);
    EXPECT_THAT(r,
                ::testing::MatchesRegex(
                    "sample time=20[0-9][0-9]-[0-9][0-9]-[0-9][0-9]T[0-9][0-9]:[0-9][0-9]:"
                    "[0-9][0-9]\\.[0-9][0-9][0-9]Z link=up down_rate_kbps=[0-9]+ "
                    "up_rate_kbps=[0-9]+ down_noise_margin_db=[0-9.]+ up_noise_margin_db=[0-9.]+ "
                    "down_attenuation_db=[0-9.]+ up_attenuation_db=[0-9.]+ "
                    "down_output_power_dbm=[0-9.]+ up_output_power_dbm=[0-9.]+ "
                    "atm_tx_packets=[0-9]+ atm_rx_good_packets=[0-9]+ atm_rx_bad_packets=[0-9]+"));
    margins.insert(Field(r, "down_noise_margin_db"));
    const std::int64_t tx = std::stoll(Field(r, "atm_tx_packets"));
    EXPECT_GE(tx, lastTx);
    lastTx = tx;
  }
  // The line drifts from one read to the next.
  EXPECT_GT(margins.size(), 1u);
  // Three seconds from the end of one read to the start of the next.
  for (std::size_t i = 1; i < records.size(); ++i) {
    const auto before = ParseIsoUtcMs(Field(records[i - 1], "time"));
    const auto after = ParseIsoUtcMs(Field(records[i], "time"));
    ASSERT_TRUE(before && after);
    EXPECT_GE(*after - *before, 3000);
  }
  EXPECT_EQ(err.str(), "");
  EXPECT_EQ(LinesSent(),
            (std::set<std::string>{"bsp mode", "bsp channel", "bsp line", "bun list channels"}));
  EXPECT_EQ(metrics.reads(), 6u);
  EXPECT_EQ(metrics.readErrors(), 0u);
}

TEST_F(MonitorCommandTest, JsonRecordsHoldTheSameKeysWithNumbersAsNumbers) {
  MonitorRequest request;
  request.samples = 2;
  request.json = true;
  ASSERT_EQ(Run(request), 0);
  const std::vector<std::string> records = Lines(out.str());
  ASSERT_EQ(records.size(), 2u);
  const nlohmann::ordered_json j = nlohmann::ordered_json::parse(records[1]);
  std::vector<std::string> keys;
  for (const auto& [key, value] : j.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{
                      "record", "time", "link", "down_rate_kbps", "up_rate_kbps",
                      "down_noise_margin_db", "up_noise_margin_db", "down_attenuation_db",
                      "up_attenuation_db", "down_output_power_dbm", "up_output_power_dbm",
                      "atm_tx_packets", "atm_rx_good_packets", "atm_rx_bad_packets"}));
  EXPECT_EQ(j["record"], "sample");
  EXPECT_EQ(j["link"], "up");
  EXPECT_TRUE(j["time"].is_string());
  for (const char* key : {"down_rate_kbps", "up_noise_margin_db", "atm_tx_packets"}) {
    EXPECT_TRUE(j[key].is_number()) << key;
  }
  EXPECT_TRUE(j["atm_tx_packets"].is_number_integer());
}

TEST_F(MonitorCommandTest, AHeldDownLineGivesDownRecordsAndOnlyTwoCommandsEach) {
  router.options().faults.insert(sim::Fault::kLineDown);
  MonitorRequest request;
  request.samples = 2;
  ASSERT_EQ(Run(request), 0);
  const std::vector<std::string> records = Lines(out.str());
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].substr(records[1].find(" link=")),
            " link=down down_rate_kbps=0 up_rate_kbps=0 down_noise_margin_db= "
            "up_noise_margin_db= down_attenuation_db= up_attenuation_db= down_output_power_dbm= "
            "up_output_power_dbm= atm_tx_packets= atm_rx_good_packets= atm_rx_bad_packets=");
  EXPECT_EQ(LinesSent(), (std::set<std::string>{"bsp mode", "bsp channel"}));

  out.str("");
  request.json = true;
  request.samples = 1;
  ASSERT_EQ(Run(request), 0);
  const nlohmann::json j = nlohmann::json::parse(out.str());
  EXPECT_EQ(j["link"], "down");
  EXPECT_EQ(j["down_rate_kbps"], 0);
  EXPECT_TRUE(j["down_noise_margin_db"].is_null());
  EXPECT_TRUE(j["atm_rx_bad_packets"].is_null());
}

TEST_F(MonitorCommandTest, TheLineBackUpCountsARetrain) {
  router.options().faults.insert(sim::Fault::kLineDown);
  int taken = 0;
  hooks.stopRequested = [&] {
    const int records = static_cast<int>(Lines(out.str()).size());
    if (records == 2 && taken == 0) {
      taken = 1;
      router.options().faults.erase(sim::Fault::kLineDown);
    }
    return false;
  };
  MonitorRequest request;
  request.samples = 10;
  ASSERT_EQ(Run(request), 0);
  const std::vector<std::string> records = Lines(out.str());
  EXPECT_EQ(Field(records.front(), "link"), "down");
  EXPECT_EQ(Field(records.back(), "link"), "up");
  EXPECT_EQ(metrics.retrains(), 1u);
}

TEST_F(MonitorCommandTest, ARouterThatGoesAwayIsToldOnceAndLoggedInAgainWithABackOff) {
  // Connections 2 to 5 cannot be made: the router is away for four logins.
  network.failCreate = {2, 3, 4, 5};
  std::vector<std::uint32_t> loginTimes;
  MonitorRequest request;
  request.samples = 3;
  request.intervalMs = 500;
  // The first read works; then the connection is dropped under it.
  int recordsSeen = 0;
  hooks.stopRequested = [&] {
    const int records = static_cast<int>(Lines(out.str()).size());
    if (records == 1 && recordsSeen == 0) {
      recordsSeen = 1;
      router.options().faults.insert(sim::Fault::kDropAfterLines);
      router.options().dropAfterLines = 0;
    }
    if (network.created > 1) {
      router.options().faults.erase(sim::Fault::kDropAfterLines);
    }
    return false;
  };
  const std::uint32_t start = clock.NowMs();
  ASSERT_EQ(Run(request), 0);
  EXPECT_EQ(Lines(out.str()).size(), 3u);
  const std::vector<std::string> told = Lines(err.str());
  ASSERT_EQ(told.size(), 2u) << err.str();
  EXPECT_THAT(told[0], HasSubstr("quorvik-cli monitor: reading the line failed"));
  EXPECT_THAT(told[0], HasSubstr("logging in again by itself"));
  EXPECT_EQ(told[1], "quorvik-cli monitor: reading the line again after 5 failed reads");
  EXPECT_EQ(metrics.readErrors(), 5u);
  // Waits of 1, 2, 4, 8 and 16 s before the logins after the failures.
  EXPECT_GE(clock.NowMs() - start, 31000u);
  EXPECT_LT(clock.NowMs() - start, 45000u);
  EXPECT_EQ(network.created, 6);
}

TEST_F(MonitorCommandTest, StoppingEndsAtOnceWithStatusZero) {
  hooks.stopRequested = [&] { return !out.str().empty(); };
  MonitorRequest request;
  ASSERT_EQ(Run(request), 0);
  EXPECT_EQ(Lines(out.str()).size(), 1u);
}

TEST_F(MonitorCommandTest, HistoryFileGetsEachSampleAsARow) {
  testing::TempDir dir;
  MonitorRequest request;
  request.samples = 3;
  request.history = dir.path() / "line.csv";
  ASSERT_EQ(Run(request), 0);
  const HistoryFile::Loaded loaded = HistoryFile::Load(*request.history);
  ASSERT_EQ(loaded.samples.size(), 3u);
  EXPECT_EQ(loaded.skipped, 0u);
  EXPECT_EQ(IsoUtcMs(loaded.samples[0].unixMs), Field(Lines(out.str())[0], "time"));
  EXPECT_TRUE(loaded.samples[0].lineUp);
  EXPECT_EQ(std::to_string(static_cast<int>(*loaded.samples[2].downRate)),
            Field(Lines(out.str())[2], "down_rate_kbps"));
}

TEST_F(MonitorCommandTest, AHistoryFileThatCannotBeReadIsAUsageError) {
  testing::TempDir dir;
  MonitorRequest request;
  request.samples = 1;
  request.history = dir.path();  // a directory
  EXPECT_EQ(Run(request), 2);
  EXPECT_EQ(out.str(), "");
  EXPECT_THAT(err.str(), HasSubstr("quorvik-cli monitor: cannot read"));
}

}  // namespace
}  // namespace quorvik
