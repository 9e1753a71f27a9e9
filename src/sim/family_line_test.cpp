// The line-status family, read the way the DSL Monitoring page reads it:
// the first complete line holding a key, word k of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

#include "sim/adsl_line.h"
#include "sim/testing/sim_fixture.h"

namespace quorvik::sim {
namespace {

using testing::Client;
using testing::LinesWith;
using testing::SimFixture;
using testing::WordOf;

constexpr const char* kNotInShowtime = "Modem is NOT in SHOWTIME yet";

bool IsNumber(const std::string& text) {
  if (text.empty()) return false;
  char* end = nullptr;
  std::strtod(text.c_str(), &end);
  return *end == '\0';
}

double Number(const std::optional<std::string>& word) {
  EXPECT_TRUE(word && IsNumber(*word)) << word.value_or("(no line)");
  return word && IsNumber(*word) ? std::stod(*word) : -1;
}

struct LineFamilyTest : SimFixture {
  void SetUp() override { client = LoggedIn(); }
  std::string Ask(const char* line) { return client->Exchange(line); }
  std::unique_ptr<Client> client;
};

TEST_F(LineFamilyTest, ChannelRatesStandAtWordEightUnderUnambiguousKeys) {
  const std::string reply = Ask("bsp channel\r\n");
  EXPECT_EQ(LinesWith(reply, kNotInShowtime), 0);
  const struct {
    const char* key;
    int minKbps, maxKbps;
  } rates[] = {
      {"NEAR END FAST CHANNEL", 0, 0},
      {"NEAR END INTERLEAVED CHANNEL", 6000, 8500},
      {"FAR END FAST CHANNEL", 0, 0},
      {"FAR END INTERLEAVED CHANNEL", 600, 900},
  };
  for (const auto& rate : rates) {
    EXPECT_EQ(LinesWith(reply, rate.key), 1) << rate.key;
    const double kbps = Number(WordOf(reply, rate.key, 8));
    EXPECT_GE(kbps, rate.minKbps) << rate.key;
    EXPECT_LE(kbps, rate.maxKbps) << rate.key;
  }
}

TEST_F(LineFamilyTest, LineFiguresStandAtTheirWords) {
  const std::string reply = Ask("bsp line\r\n");
  EXPECT_EQ(WordOf(reply, "Operation Mode Selected", 5), "G.dmt");
  const struct {
    const char* key;
    int word;
    double low, high;
  } figures[] = {
      {"Downstream Noise", 5, 5, 20},         {"Downstream Attenuation", 4, 10, 50},
      {"Downstream Output Power", 5, 10, 25}, {"Upstream Noise", 5, 5, 20},
      {"Upstream Attenuation", 4, 5, 30},     {"Upstream Output Power", 5, 5, 20},
  };
  for (const auto& figure : figures) {
    EXPECT_EQ(LinesWith(reply, figure.key), 1) << figure.key;
    const double value = Number(WordOf(reply, figure.key, figure.word));
    EXPECT_GE(value, figure.low) << figure.key;
    EXPECT_LE(value, figure.high) << figure.key;
  }
}

TEST_F(LineFamilyTest, ModeCommandsSetTheModeWordAndTheOperationModeAfterTraining) {
  const struct {
    const char* command;
    const char* modeWord;
    const char* operation;
  } cases[] = {
      {"bsp gdmt\r\n", "gdmt", "G.dmt"},
      {"bsp glite\r\n", "glite", "G.lite"},
      {"bsp ansi\r\n", "Ansi", "T1.413"},
      {"bsp multi\r\n", "multi", "G.dmt"},
  };
  for (const auto& c : cases) {
    Ask(c.command);
    EXPECT_EQ(WordOf(Ask("bsp mode\r\n"), "Modem Mode", 5), c.modeWord);
    EXPECT_EQ(LinesWith(Ask("bsp channel\r\n"), kNotInShowtime), 1) << c.command;
    clock.Advance(AdslLine::kRetrainMs);
    EXPECT_EQ(WordOf(Ask("bsp line\r\n"), "Operation Mode Selected", 5), c.operation);
  }
  // Choosing the mode the line already has does not retrain it.
  Ask("bsp multi\r\n");
  EXPECT_EQ(LinesWith(Ask("bsp channel\r\n"), kNotInShowtime), 0);
}

TEST_F(LineFamilyTest, GliteTrainsToLowerRates) {
  Ask("bsp glite\r\n");
  clock.Advance(AdslLine::kRetrainMs);
  const std::string reply = Ask("bsp channel\r\n");
  EXPECT_LE(Number(WordOf(reply, "NEAR END INTERLEAVED CHANNEL", 8)), 1664);
  EXPECT_LE(Number(WordOf(reply, "FAR END INTERLEAVED CHANNEL", 8)), 576);
}

TEST_F(LineFamilyTest, DownAndUpDropShowtimeForTheRetrainTime) {
  for (const char* command : {" bsp down\r\n", " bsp up\r\n"}) {
    Ask(command);
    for (const char* listing : {"bsp channel\r\n", "bsp line\r\n"}) {
      const std::string reply = Ask(listing);
      EXPECT_EQ(LinesWith(reply, kNotInShowtime), 1) << command << listing;
      EXPECT_EQ(LinesWith(reply, "CHANNEL"), 0);
      EXPECT_EQ(LinesWith(reply, "Operation Mode Selected"), 0);
    }
    clock.Advance(AdslLine::kRetrainMs - 1);
    EXPECT_EQ(LinesWith(Ask("bsp channel\r\n"), kNotInShowtime), 1);
    clock.Advance(1);
    EXPECT_EQ(LinesWith(Ask("bsp channel\r\n"), kNotInShowtime), 0) << command;
  }
}

TEST_F(LineFamilyTest, LineDownFaultKeepsTheLineDown) {
  router.options().faults.insert(Fault::kLineDown);
  clock.Advance(10 * AdslLine::kRetrainMs);
  Ask(" bsp up\r\n");
  clock.Advance(10 * AdslLine::kRetrainMs);
  EXPECT_EQ(LinesWith(Ask("bsp channel\r\n"), kNotInShowtime), 1);
  EXPECT_EQ(WordOf(Ask("bsp mode\r\n"), "Modem Mode", 5), "multi");

  router.options().faults.clear();
  EXPECT_EQ(LinesWith(Ask("bsp channel\r\n"), kNotInShowtime), 1);
  clock.Advance(AdslLine::kRetrainMs);
  EXPECT_EQ(LinesWith(Ask("bsp channel\r\n"), kNotInShowtime), 0);
}

TEST_F(LineFamilyTest, FiguresDriftWithinBoundsFromReadToRead) {
  std::set<std::string> margins;
  double low = 1e9, high = -1e9;
  for (int i = 0; i < 60; ++i) {
    const auto word = WordOf(Ask("bsp line\r\n"), "Downstream Noise", 5);
    margins.insert(word.value_or(""));
    low = std::min(low, Number(word));
    high = std::max(high, Number(word));
  }
  EXPECT_GT(margins.size(), 2u);
  EXPECT_LE(high - low, 2.0 + 1e-9);
}

TEST_F(LineFamilyTest, SameSeedPrintsTheSameListings) {
  VirtualClock otherClock{1000};
  SimRouter other(SimOptions{}, otherClock);
  SimNetwork otherNetwork(other, otherClock);
  Client otherClient(otherNetwork);
  ASSERT_TRUE(otherClient.Connect());
  otherClient.Login();
  for (int i = 0; i < 5; ++i) {
    for (const char* line : {"bsp channel\r\n", "bsp line\r\n"}) {
      EXPECT_EQ(Ask(line), otherClient.Exchange(line));
    }
  }
}

TEST_F(LineFamilyTest, ChannelListPutsTheDataChannelThirdWithItsWords) {
  const std::string first = Ask("bun list channels\r\n");
  EXPECT_EQ(LinesWith(first, "TxPkts"), 3);
  // The page's choice: the first TxPkts line whose word 3 holds neither
  // "oam" nor "edd".
  const auto nth = [](const std::string& reply, int n, int k) {
    return WordOf(reply, "TxPkts", k, n).value_or("");
  };
  EXPECT_EQ(nth(first, 1, 3), "oam");
  EXPECT_EQ(nth(first, 2, 3), "edd");
  const std::string data = nth(first, 3, 3);
  EXPECT_EQ(data.find("oam"), std::string::npos);
  EXPECT_EQ(data.find("edd"), std::string::npos);

  const std::string tx = nth(first, 3, 5);
  ASSERT_GT(tx.size(), 2u);
  EXPECT_TRUE(IsNumber(tx.substr(0, tx.size() - 2))) << tx;
  EXPECT_EQ(nth(first, 3, 9), "0/35");
  const std::string rx = nth(first, 3, 7);
  ASSERT_NE(rx.find('/'), std::string::npos);
  EXPECT_TRUE(IsNumber(rx.substr(0, rx.find('/')))) << rx;
  EXPECT_TRUE(IsNumber(rx.substr(rx.find('/') + 1))) << rx;

  // Counters grow with time in showtime.
  clock.Advance(60000);
  const std::string later = nth(Ask("bun list channels\r\n"), 3, 5);
  EXPECT_GT(std::stoull(later), std::stoull(tx));
}

TEST_F(LineFamilyTest, EveryPvcOfTheConfigurationIsAChannel) {
  router.running().pvcs.push_back({8, 48, "wanIPOA1", "rfc1577", "llc", ""});
  PppChannel ppp;
  ppp.service = "pppoe";
  ppp.vci = 38;
  router.running().ppp.push_back(ppp);
  const std::string reply = Ask("bun list channels\r\n");
  EXPECT_EQ(LinesWith(reply, "TxPkts"), 5);
  EXPECT_EQ(LinesWith(reply, " vpi/vci 0/35\r"), 1);
  EXPECT_EQ(LinesWith(reply, " vpi/vci 8/48\r"), 1);
  EXPECT_EQ(LinesWith(reply, " vpi/vci 0/38\r"), 1);
}

TEST(AdslLineTest, CountersStandStillOutOfShowtime) {
  AdslLine line(AdslMode::kMulti, 1, 1000);
  const ChannelCounters start = line.Counters(2, 1000);
  line.Retrain(AdslMode::kGdmt, 1000, 6000);
  EXPECT_EQ(line.Counters(2, 6999).txPackets, start.txPackets);
  EXPECT_GT(line.Counters(2, 60000).txPackets, start.txPackets);
  line.SetHeldDown(true, 60000);
  const ChannelCounters held = line.Counters(2, 60000);
  EXPECT_EQ(line.Counters(2, 600000).txPackets, held.txPackets);
}

TEST(AdslLineTest, TimesWorkAcrossAWrapOfTheTickCounter) {
  const std::uint32_t nearWrap = 0xFFFFF000u;
  AdslLine line(AdslMode::kMulti, 1, nearWrap);
  line.Retrain(AdslMode::kGlite, nearWrap, 6000);
  EXPECT_FALSE(line.Showtime(nearWrap + 5999));
  EXPECT_TRUE(line.Showtime(nearWrap + 6000));
  const std::uint64_t start = line.Counters(2, nearWrap).txPackets;
  EXPECT_GT(line.Counters(2, nearWrap + 60000).txPackets, start);
}

}  // namespace
}  // namespace quorvik::sim
