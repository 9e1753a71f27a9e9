#include "monitor/monitor_page.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "channel/command_channel.h"
#include "channel/testing/cancel_switch.h"
#include "channel/testing/fake_connection.h"
#include "channel/testing/recording_reporter.h"
#include "dialogs/router_session.h"
#include "platform/clock.h"
#include "ui/testing/recording_desktop.h"

namespace quorvik {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr std::int64_t kWallStart = 1700000000000;

constexpr char kModeReply[] = "ADSL Modem Mode is: gdmt";
constexpr char kChannelUpReply[] =
    "Line state: up\r\n"
    "NEAR END FAST CHANNEL: bit rate = 64 Kbps\r\n"
    "NEAR END INTERLEAVED CHANNEL: bit rate = 8128 Kbps\r\n"
    "FAR END FAST CHANNEL: bit rate = 32 Kbps\r\n"
    "FAR END INTERLEAVED CHANNEL: bit rate = 832 Kbps";
constexpr char kChannelIdleReply[] = "Modem is NOT in SHOWTIME yet";
constexpr char kLineReply[] =
    "Operation Mode Selected : G.dmt\r\n"
    "Downstream Noise Margin : 12.5 dB\r\n"
    "Downstream Attenuation : 31.0 dB\r\n"
    "Downstream Output Power : 19.8 dBm\r\n"
    "Upstream Noise Margin : 9.0 dB\r\n"
    "Upstream Attenuation : 17.5 dB\r\n"
    "Upstream Output Power : 12.1 dBm";
// The data channel comes after the two management channels.
constexpr char kChannelsReply[] =
    "ATM channels\r\n"
    "Channel 1 oam TxPkts 1200pk RxPkts(good/bad) 1100/2 vpi/vci 0/16\r\n"
    "Channel 2 edd TxPkts 50pk RxPkts(good/bad) 40/0 vpi/vci -/-\r\n"
    "Channel 3 atm-8.35 TxPkts 48213pk RxPkts(good/bad) 51022/7 vpi/vci 8/35\r\n"
    "Channel 4 atm-0.38 TxPkts 10pk RxPkts(good/bad) 9/1 vpi/vci 0/38";

const std::vector<std::string> kRefreshLines = {"bsp mode\r\n", "bsp channel\r\n", "bsp line\r\n",
                                                "bun list channels\r\n"};

const char* const kValueIds[] = {
    "linkStatus",      "adslMode",        "operationMode",   "downRateFast", "downRateInterleaved",
    "downNoiseMargin", "downAttenuation", "downOutputPower", "upRateFast",   "upRateInterleaved",
    "upNoiseMargin",   "upAttenuation",   "upOutputPower",   "txPackets",    "rxGoodPackets",
    "rxBadPackets",    "txVpi",           "txVci",
};

// What the page shows after a refresh of the fixture listings above.
const std::map<std::string, std::string> kShownUp = {
    {"linkStatus", "Alive"},
    {"adslMode", "gdmt"},
    {"operationMode", "G.dmt"},
    {"downRateFast", "64"},
    {"downRateInterleaved", "8128"},
    {"downNoiseMargin", "12.5"},
    {"downAttenuation", "31.0"},
    {"downOutputPower", "19.8"},
    {"upRateFast", "32"},
    {"upRateInterleaved", "832"},
    {"upNoiseMargin", "9.0"},
    {"upAttenuation", "17.5"},
    {"upOutputPower", "12.1"},
    {"txPackets", "48213"},
    {"rxGoodPackets", "51022"},
    {"rxBadPackets", "7"},
    {"txVpi", "8"},
    {"txVci", "35"},
};

class MonitorTest : public ::testing::Test {
 protected:
  MonitorTest() {
    network.responder = [this](const std::string& line) -> std::optional<std::string> {
      if (onLine) onLine(line);
      auto it = replies.find(line);
      return it == replies.end() ? std::optional<std::string>("") : it->second;
    };
    channel.SetRouterAddress("127.0.0.1");
    channel.SetRouterPassword("secret");
    EXPECT_TRUE(channel.RouterLogin());
    network.ClearLog();
  }

  std::map<std::string, std::string> Shown() const {
    std::map<std::string, std::string> shown;
    for (const char* id : kValueIds) shown[id] = page.form()[id].text;
    return shown;
  }
  std::vector<std::string> CheckedRadios() const {
    std::vector<std::string> ids;
    for (const Control& c : page.form().controls()) {
      if (c.kind == ControlKind::kRadio && c.checked) ids.push_back(c.id);
    }
    return ids;
  }

  // nullopt: the router says nothing at all to that line.
  std::map<std::string, std::optional<std::string>> replies = {
      {"bsp mode\r\n", kModeReply},
      {"bsp channel\r\n", kChannelUpReply},
      {"bsp line\r\n", kLineReply},
      {"bun list channels\r\n", kChannelsReply},
      {"config save\r\n", "Configuration saved"},
  };
  std::function<void(const std::string&)> onLine;
  VirtualClock clock;
  FakeNetwork network{clock};
  RecordingReporter reporter{&clock};
  CommandChannel channel{network, clock, reporter};
  RouterSession router{channel};
  RecordingDesktop desktop;
  std::int64_t wallMs = kWallStart;
  MonitorPage page{desktop, router, [this] { return wallMs; }};
};

TEST_F(MonitorTest, FormHasTheGroupsAndReadOnlyCentredSunkenBoxes) {
  std::vector<std::string> captions;
  for (const GroupBox& g : page.form().groups()) captions.push_back(g.caption);
  EXPECT_THAT(captions,
              ElementsAre("Line Status", "Downstream", "UpStream", "ATM Data", "ADSL Mode"));
  for (const char* id : kValueIds) {
    const Control& c = page.form()[id];
    EXPECT_EQ(c.kind, ControlKind::kEdit) << id;
    EXPECT_TRUE(c.flags.readOnly && c.flags.centered && c.flags.sunken) << id;
    EXPECT_EQ(c.text, "") << id;
  }
  EXPECT_EQ(page.form().PathOf(page.form()["rxGoodPackets"]), "ATM Data/Packets Received (Good)");
  EXPECT_EQ(page.form().PathOf(page.form()["upNoiseMargin"]), "UpStream/NoiseMargin");
  EXPECT_EQ(page.form().PathOf(page.form()["modeAnsi"]), "ADSL Mode/ANSI");
  EXPECT_EQ(page.form().PathOf(page.form()["reconnect"]), "ADSL Mode/Reconnect");
  EXPECT_EQ(page.form()["history"].group, "");
  EXPECT_THAT(CheckedRadios(), IsEmpty());
}

TEST_F(MonitorTest, RefreshWithTheLineUpReadsEveryValue) {
  page.RefreshStatus();
  EXPECT_EQ(network.SentLines(), kRefreshLines);
  EXPECT_EQ(Shown(), kShownUp);
  EXPECT_THAT(reporter.boxes, IsEmpty());

  ASSERT_EQ(page.history().samples().size(), 1u);
  const LineHistory::Sample& s = page.history().samples()[0];
  EXPECT_EQ(s.unixMs, kWallStart);
  EXPECT_TRUE(s.lineUp);
  // The fast channels are non-zero here, so they give the rates.
  EXPECT_EQ(s.downRate, 64);
  EXPECT_EQ(s.upRate, 32);
  EXPECT_EQ(s.downNoiseMargin, 12.5);
  EXPECT_EQ(s.upNoiseMargin, 9.0);
}

TEST_F(MonitorTest, IdleRefreshSendsTwoCommandsAndEmptiesAllButTheMode) {
  page.RefreshStatus();
  replies["bsp channel\r\n"] = kChannelIdleReply;
  network.ClearLog();
  wallMs += 3000;
  page.RefreshStatus();

  EXPECT_THAT(network.SentLines(), ElementsAre("bsp mode\r\n", "bsp channel\r\n"));
  std::map<std::string, std::string> expected;
  for (const char* id : kValueIds) expected[id] = "";
  expected["linkStatus"] = "Idle";
  expected["adslMode"] = "gdmt";
  EXPECT_EQ(Shown(), expected);

  ASSERT_EQ(page.history().samples().size(), 2u);
  const LineHistory::Sample& idle = page.history().samples()[1];
  EXPECT_FALSE(idle.lineUp);
  EXPECT_EQ(idle.unixMs, kWallStart + 3000);
  EXPECT_EQ(idle.downRate, 0);
  EXPECT_EQ(idle.downNoiseMargin, std::nullopt);
}

struct ChannelListCase {
  const char* name;
  std::string listing;
  // Packets Transmitted, Received (Good), Received (Bad), VPI, VCI.
  std::vector<std::string> shown;
};

std::string ManagementLines(int count) {
  std::string lines;
  for (int n = 1; n <= count; ++n) {
    lines += "Channel " + std::to_string(n) + (n % 2 ? " oam" : " edd") +
             " TxPkts 5pk RxPkts 4/0 vpi/vci 0/16\r\n";
  }
  return lines;
}

TEST_F(MonitorTest, ChoosesTheFirstDataChannelLine) {
  // Each listing is read after the fixture's, whose values a listing
  // without a usable line leaves in place.
  const std::vector<std::string> kept = {"48213", "51022", "7", "8", "35"};
  const ChannelListCase cases[] = {
      {"first line is data",
       "Channel 1 atm-0.33 TxPkts 777pk RxPkts 700/3 vpi/vci 0/33",
       {"777", "700", "3", "0", "33"}},
      {"oam and edd inside the third word",
       "C 1 x-oam-y TxPkts 1pk R 1/1 v 1/1\r\n"
       "C 2 shredder TxPkts 2pk R 2/2 v 2/2\r\n"
       "C 3 data TxPkts 3pk R 3/3 v 3/3",
       {"3", "3", "3", "3", "3"}},
      {"oam elsewhere in the line does not count",
       "Channel 1 atm-0.35 TxPkts 6pk RxPkts 5/0 vpi/vci 0/35 oam edd",
       {"6", "5", "0", "0", "35"}},
      {"data on the eighth line",
       ManagementLines(7) + "Channel 8 atm TxPkts 88pk R 8/0 v 1/40",
       {"88", "8", "0", "1", "40"}},
      {"data on the ninth line is never looked at",
       ManagementLines(8) + "Channel 9 atm TxPkts 99pk R 9/0 v 1/41", kept},
      {"no TxPkts line", "no channels", kept},
      {"two characters shown whole",
       "Channel 1 atm TxPkts 12 RxPkts 5/0 vpi/vci 1/32",
       {"12", "5", "0", "1", "32"}},
      {"three characters lose two",
       "Channel 1 atm TxPkts 123 RxPkts 5/0 vpi/vci 1/32",
       {"1", "5", "0", "1", "32"}},
      {"no slash keeps the pairs",
       "Channel 1 atm TxPkts 999pk RxPkts 998 vpi/vci 835",
       {"999", "51022", "7", "8", "35"}},
      {"split at the first slash",
       "Channel 1 atm TxPkts 1pk RxPkts 2/3/4 vpi/vci 5//6",
       {"1", "2", "3/4", "5", "/6"}},
  };
  for (const ChannelListCase& c : cases) {
    SCOPED_TRACE(c.name);
    replies["bun list channels\r\n"] = kChannelsReply;
    MonitorPage fresh(desktop, router, [] { return kWallStart; });
    fresh.RefreshStatus();
    replies["bun list channels\r\n"] = c.listing;
    fresh.RefreshStatus();
    std::vector<std::string> shown;
    for (const char* id : {"txPackets", "rxGoodPackets", "rxBadPackets", "txVpi", "txVci"}) {
      shown.push_back(fresh.form()[id].text);
    }
    EXPECT_EQ(shown, c.shown);
  }
  EXPECT_THAT(reporter.boxes, IsEmpty());
}

// A reply that lacks a key leaves that value as it was; the line values
// are taken only from a reply that holds "Operation Mode Selected".
TEST_F(MonitorTest, PartialRepliesKeepWhatTheyCannotRead) {
  struct Case {
    const char* name;
    const char* command;
    std::string reply;
    std::map<std::string, std::string> changed;  // from kShownUp
  };
  const Case cases[] = {
      {"mode without its key", "bsp mode\r\n", "ADSL mode is: glite", {}},
      {"one rate only",
       "bsp channel\r\n",
       "NEAR END INTERLEAVED CHANNEL: bit rate = 9000 Kbps",
       {{"downRateInterleaved", "9000"}}},
      {"no rate at all", "bsp channel\r\n", "Line state: up", {}},
      {"line values without the operation mode",
       "bsp line\r\n",
       "Downstream Noise Margin : 1.0 dB\r\nUpstream Noise Margin : 2.0 dB",
       {}},
      {"operation mode alone",
       "bsp line\r\n",
       "Operation Mode Selected : T1.413",
       {{"operationMode", "T1.413"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    replies["bsp mode\r\n"] = kModeReply;
    replies["bsp channel\r\n"] = kChannelUpReply;
    replies["bsp line\r\n"] = kLineReply;
    MonitorPage fresh(desktop, router, [] { return kWallStart; });
    fresh.RefreshStatus();
    replies[c.command] = c.reply;
    network.ClearLog();
    fresh.RefreshStatus();
    EXPECT_EQ(network.SentLines(), kRefreshLines);
    std::map<std::string, std::string> expected = kShownUp;
    for (const auto& [id, text] : c.changed) expected[id] = text;
    std::map<std::string, std::string> shown;
    for (const char* id : kValueIds) shown[id] = fresh.form()[id].text;
    EXPECT_EQ(shown, expected);
  }
  EXPECT_THAT(reporter.boxes, IsEmpty());
}

TEST_F(MonitorTest, OpeningReadsTheModeChoiceFromTheExactWord) {
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"ADSL Modem Mode is: multi", {"modeMulti"}},
      {"ADSL Modem Mode is: gdmt", {"modeGdmt"}},
      {"ADSL Modem Mode is: glite", {"modeGlite"}},
      {"ADSL Modem Mode is: Ansi", {"modeAnsi"}},
      {"ADSL Modem Mode is: ansi", {}},
      {"ADSL Modem Mode is: ANSI", {}},
      {"ADSL Modem Mode is: gdmt2", {}},
      {"ADSL Modem Mode is now: gdmt", {}},  // word 5 is "now:"
      {"Mode is: gdmt", {}},                 // no "Modem Mode" line
  };
  for (const auto& [reply, radios] : cases) {
    SCOPED_TRACE(reply);
    replies["bsp mode\r\n"] = reply;
    MonitorPage fresh(desktop, router, [] { return kWallStart; });
    network.ClearLog();
    fresh.Opened();
    EXPECT_THAT(network.SentLines(), ElementsAre("bsp mode\r\n"));
    std::vector<std::string> checked;
    for (const Control& c : fresh.form().controls()) {
      if (c.kind == ControlKind::kRadio && c.checked) checked.push_back(c.id);
    }
    EXPECT_EQ(checked, radios);
  }
}

// A mode the person picks stays through the refreshes until "Reconnect"
// sends it (then it is the choice shown) or the page is left (then the mode
// last read comes back).
TEST_F(MonitorTest, APickedModeStaysUntilItIsSentOrThePageIsLeft) {
  page.Opened();
  page.Shown();
  ASSERT_THAT(CheckedRadios(), ElementsAre("modeGdmt"));
  page.Click("modeGlite");
  ASSERT_TRUE(desktop.FireTimer(page));
  ASSERT_TRUE(desktop.FireTimer(page));
  EXPECT_THAT(CheckedRadios(), ElementsAre("modeGlite"));
  page.Leaving();
  EXPECT_THAT(CheckedRadios(), ElementsAre("modeGdmt"));

  page.Shown();
  page.Click("modeAnsi");
  desktop.answers.push_back(true);
  page.Click("reconnect");
  ASSERT_TRUE(desktop.FireTimer(page));
  page.Leaving();
  EXPECT_THAT(CheckedRadios(), ElementsAre("modeAnsi"));
  EXPECT_THAT(reporter.boxes, IsEmpty());
}

TEST_F(MonitorTest, TimerIsStoppedWhileARefreshTalksToTheRouter) {
  std::vector<std::uint32_t> timerAtLine;
  onLine = [&](const std::string&) { timerAtLine.push_back(desktop.TimerMs(page)); };

  page.Opened();
  timerAtLine.clear();
  network.ClearLog();
  page.Shown();
  // A fresh login, then the refresh, then the timer.
  EXPECT_EQ(network.ConnectionsMade(), 2);
  EXPECT_EQ(network.SentLines().front(), "secret\r\n");
  EXPECT_EQ(std::vector<std::string>(network.SentLines().begin() + 1, network.SentLines().end()),
            kRefreshLines);
  EXPECT_THAT(timerAtLine, ElementsAre(0u, 0u, 0u, 0u));
  EXPECT_EQ(desktop.TimerMs(page), MonitorPage::kRefreshMs);
  EXPECT_EQ(Shown(), kShownUp);

  timerAtLine.clear();
  network.ClearLog();
  replies["bsp channel\r\n"] = kChannelIdleReply;
  ASSERT_TRUE(desktop.FireTimer(page));
  EXPECT_THAT(network.SentLines(), ElementsAre("bsp mode\r\n", "bsp channel\r\n"));
  EXPECT_THAT(timerAtLine, ElementsAre(0u, 0u));
  EXPECT_EQ(desktop.TimerMs(page), MonitorPage::kRefreshMs);
  EXPECT_EQ(network.ConnectionsMade(), 2);  // the timer does not log in again
  EXPECT_EQ(page.form()["linkStatus"].text, "Idle");

  page.Leaving();
  EXPECT_EQ(desktop.TimerMs(page), 0u);
  EXPECT_THAT(desktop.timerLog, ElementsAre("set DSL Monitoring 3000", "kill DSL Monitoring",
                                            "set DSL Monitoring 3000", "kill DSL Monitoring"));
}

struct ReconnectCase {
  const char* radio;  // nullptr: none selected
  std::vector<std::string> sent;
};

TEST_F(MonitorTest, ReconnectSendsModeSaveDownUpAndReadsTheirAnswersWithoutAPause) {
  const ReconnectCase cases[] = {
      {"modeMulti", {"bsp multi\r\n", "config save\r\n", " bsp down\r\n", " bsp up\r\n"}},
      {"modeGdmt", {"bsp gdmt\r\n", "config save\r\n", " bsp down\r\n", " bsp up\r\n"}},
      {"modeGlite", {"bsp glite\r\n", "config save\r\n", " bsp down\r\n", " bsp up\r\n"}},
      {"modeAnsi", {"bsp ansi\r\n", "config save\r\n", " bsp down\r\n", " bsp up\r\n"}},
      {nullptr, {"config save\r\n", " bsp down\r\n", " bsp up\r\n"}},
  };
  for (const ReconnectCase& c : cases) {
    SCOPED_TRACE(c.radio ? c.radio : "none");
    MonitorPage fresh(desktop, router, [] { return kWallStart; });
    if (c.radio) fresh.Click(c.radio);
    network.ClearLog();
    const std::uint64_t slept = clock.SleptMs();
    const int receives = network.LastLink().receiveCalls();
    desktop.answers.push_back(true);
    fresh.Click("reconnect");
    EXPECT_EQ(network.SentLines(), c.sent);
    EXPECT_EQ(clock.SleptMs(), slept);
    // Every answer is read (a refusal would be told), with no pause of its own.
    EXPECT_GT(network.LastLink().receiveCalls(), receives);

    // The answers left unread do not disturb the next refresh, and the
    // choice sent is the one shown from now on.
    fresh.RefreshStatus();
    EXPECT_EQ(fresh.form()["downRateInterleaved"].text, "8128");
    std::vector<std::string> checked;
    for (const Control& ctl : fresh.form().controls()) {
      if (ctl.kind == ControlKind::kRadio && ctl.checked) checked.push_back(ctl.id);
    }
    EXPECT_EQ(checked, c.radio ? std::vector<std::string>{c.radio} : std::vector<std::string>{});
  }
  EXPECT_THAT(reporter.boxes, IsEmpty());
}

// The first exchange that fails ends the refresh: nothing more is sent,
// nothing is shown, the values stay and no sample is recorded.
TEST_F(MonitorTest, ARefreshStopsAtTheFirstExchangeThatFailsAndShowsNothing) {
  struct Case {
    const char* name;
    const char* silent;  // the line the router does not answer; nullptr: no connection
    std::vector<std::string> sent;
  };
  const Case cases[] = {
      {"no connection", nullptr, {}},
      {"mode", "bsp mode\r\n", {"bsp mode\r\n"}},
      {"channel", "bsp channel\r\n", {"bsp mode\r\n", "bsp channel\r\n"}},
      {"line", "bsp line\r\n", {"bsp mode\r\n", "bsp channel\r\n", "bsp line\r\n"}},
      {"channel list", "bun list channels\r\n", kRefreshLines},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(channel.RouterLogin());
    MonitorPage fresh(desktop, router, [] { return kWallStart; });
    ASSERT_EQ(fresh.RefreshStatus(), MonitorPage::Refresh::kRead);
    // What an exchange before the failed one reads is not shown either.
    replies["bsp channel\r\n"] = "NEAR END INTERLEAVED CHANNEL: bit rate = 9000 Kbps";
    if (c.silent) {
      replies[c.silent] = std::nullopt;
    } else {
      channel.DropConnection();
    }
    network.ClearLog();
    EXPECT_EQ(fresh.RefreshStatus(), MonitorPage::Refresh::kFailed);
    EXPECT_EQ(network.SentLines(), c.sent);
    std::map<std::string, std::string> shown;
    for (const char* id : kValueIds) shown[id] = fresh.form()[id].text;
    EXPECT_EQ(shown, kShownUp);
    EXPECT_EQ(fresh.history().samples().size(), 1u);
    EXPECT_THAT(reporter.boxes, IsEmpty());
    EXPECT_THAT(desktop.log, IsEmpty());
    replies["bsp mode\r\n"] = kModeReply;
    replies["bsp channel\r\n"] = kChannelUpReply;
    replies["bsp line\r\n"] = kLineReply;
    replies["bun list channels\r\n"] = kChannelsReply;
  }
}

// With the router gone a timer refresh stops the page: one box, the values
// not known, no timer, and "Read again", which logs in afresh and goes on
// once the router answers again.
TEST_F(MonitorTest, WithTheRouterGoneThePageStopsWithOneBoxAndReadsAgainOnRequest) {
  constexpr char kGone[] =
      "box Error: The router no longer answers, so this page has stopped reading it. Press "
      "\"Read again\" to log in again and go on reading.";
  EXPECT_TRUE(page.form()["readAgain"].flags.hidden);
  page.Opened();
  page.Shown();
  ASSERT_EQ(Shown(), kShownUp);
  network.LastLink().CloseAfterConnect(0);
  network.failCreate = true;
  desktop.timerLog.clear();
  ASSERT_TRUE(desktop.FireTimer(page));
  EXPECT_THAT(desktop.log, ElementsAre(kGone));
  EXPECT_THAT(reporter.boxes, IsEmpty());
  std::map<std::string, std::string> unknown;
  for (const char* id : kValueIds) unknown[id] = "";
  EXPECT_EQ(Shown(), unknown);
  EXPECT_EQ(page.history().samples().size(), 1u);
  EXPECT_EQ(desktop.TimerMs(page), 0u);
  EXPECT_FALSE(desktop.FireTimer(page));
  EXPECT_FALSE(page.form()["readAgain"].flags.hidden);
  EXPECT_TRUE(page.form()["readAgain"].enabled);

  // Still gone: the login's own box, and nothing else.
  desktop.log.clear();
  page.Click("readAgain");
  EXPECT_THAT(reporter.Texts(), ElementsAre("Unable to create a winsock connection\n"));
  EXPECT_THAT(desktop.log, IsEmpty());
  EXPECT_EQ(desktop.TimerMs(page), 0u);
  EXPECT_FALSE(page.form()["readAgain"].flags.hidden);

  // Back: a fresh login, a refresh, the timer; the button goes.
  network.failCreate = false;
  network.ClearLog();
  page.Click("readAgain");
  EXPECT_EQ(network.SentLines().front(), "secret\r\n");
  EXPECT_EQ(Shown(), kShownUp);
  EXPECT_EQ(desktop.TimerMs(page), MonitorPage::kRefreshMs);
  EXPECT_TRUE(page.form()["readAgain"].flags.hidden);
  EXPECT_THAT(desktop.log, IsEmpty());
}

TEST_F(MonitorTest, ActivationWithTheRouterGoneShowsTheLoginsBoxAloneAndOffersToReadAgain) {
  network.failCreate = true;
  page.Shown();
  EXPECT_EQ(page.form()["linkStatus"].text, "");
  EXPECT_THAT(reporter.Texts(), ElementsAre("Unable to create a winsock connection\n"));
  EXPECT_THAT(desktop.log, IsEmpty());
  EXPECT_EQ(desktop.TimerMs(page), 0u);
  EXPECT_FALSE(page.form()["readAgain"].flags.hidden);
}

// A refresh the person's action cut short shows nothing, keeps what the
// page showed, records nothing and runs again on the timer; the answer it
// left unread does not disturb the next one.
TEST_F(MonitorTest, ARefreshCutShortShowsNothingAndKeepsItsValues) {
  CancelSwitch cancel;
  channel.SetWaitHook(&cancel);
  page.Opened();
  page.Shown();
  replies["bsp channel\r\n"] = "NEAR END INTERLEAVED CHANNEL: bit rate = 9000 Kbps";
  onLine = [&](const std::string& line) { cancel.on = line == "bsp line\r\n"; };
  network.ClearLog();
  ASSERT_TRUE(desktop.FireTimer(page));
  EXPECT_THAT(network.SentLines(), ElementsAre("bsp mode\r\n", "bsp channel\r\n", "bsp line\r\n"));
  EXPECT_EQ(Shown(), kShownUp);
  EXPECT_EQ(page.history().samples().size(), 1u);
  EXPECT_THAT(reporter.boxes, IsEmpty());
  EXPECT_THAT(desktop.log, IsEmpty());
  EXPECT_EQ(desktop.TimerMs(page), MonitorPage::kRefreshMs);

  cancel.on = false;
  onLine = nullptr;
  ASSERT_TRUE(desktop.FireTimer(page));
  EXPECT_EQ(page.form()["downRateInterleaved"].text, "9000");
  EXPECT_EQ(page.form()["downNoiseMargin"].text, "12.5");
  EXPECT_EQ(page.history().samples().size(), 2u);
  EXPECT_THAT(reporter.boxes, IsEmpty());
}

TEST_F(MonitorTest, OnlyTheTimersRefreshIsABackgroundOne) {
  EXPECT_TRUE(page.TimerIsBackground());
}

TEST_F(MonitorTest, HistoryButtonShowsTheChart) {
  page.RefreshStatus();
  page.Click("history");
  EXPECT_EQ(desktop.log.back(), "chart DSL line history");
  EXPECT_EQ(network.SentLines(), kRefreshLines);  // no router traffic of its own
}

}  // namespace
}  // namespace quorvik
