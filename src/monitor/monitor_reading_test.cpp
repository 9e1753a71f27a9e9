// The reading of one refresh's replies, from strings.
#include "monitor/monitor_reading.h"

#include <gtest/gtest.h>

namespace quorvik {
namespace {

constexpr char kUp[] =
    "bsp channel\r\n"
    "NEAR END FAST CHANNEL: bit rate = 64 Kbps\r\n"
    "FAR END INTERLEAVED CHANNEL: bit rate = 832 Kbps\r\n> ";
constexpr char kIdle[] = "bsp channel\r\nModem is NOT in SHOWTIME yet\r\n> ";
constexpr char kLine[] = "Operation Mode Selected : G.dmt\r\nDownstream Noise Margin : 12.5 dB\r\n";

// Moved in, not assigned from literals: GCC 12 warns (-Wrestrict) about the
// literal assignments at -O3.
MonitorValues Shown() {
  MonitorValues v;
  v.linkStatus = std::string("Alive");
  v.adslMode = std::string("gdmt");
  v.downRateFast = std::string("32");
  v.upRateInterleaved = std::string("416");
  v.downNoiseMargin = std::string("10.0");
  v.txPackets = std::string("7");
  return v;
}

TEST(MonitorReading, TheChannelReplyDecidesTheLinkStatus) {
  struct Case {
    const char* name;
    MonitorReplies replies;
    LinkState link;
    std::string linkStatus;
    std::string downRateFast;     // 32 before
    std::string downNoiseMargin;  // 10.0 before
    std::string txPackets;        // 7 before
  };
  const Case cases[] = {
      {"line up", {"", kUp, true, kLine, ""}, LinkState::kAlive, "Alive", "64", "12.5", "7"},
      {"line idle empties all but the mode",
       {"", kIdle, true, kLine, ""},
       LinkState::kIdle,
       "Idle",
       "",
       "",
       ""},
      // Nothing is known of the line: neither Alive nor Idle, the old values stay.
      {"bsp channel failed",
       {"", "", false, kLine, ""},
       LinkState::kUnknown,
       "",
       "32",
       "12.5",
       "7"},
      {"every exchange failed",
       {"", "", false, "", ""},
       LinkState::kUnknown,
       "",
       "32",
       "10.0",
       "7"},
      {"an empty reply that was read",
       {"", "", true, "", ""},
       LinkState::kAlive,
       "Alive",
       "32",
       "10.0",
       "7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MonitorReading reading = ReadMonitor(Shown(), c.replies);
    EXPECT_EQ(reading.link, c.link);
    EXPECT_EQ(reading.values.linkStatus, c.linkStatus);
    EXPECT_EQ(reading.values.adslMode, "gdmt");
    EXPECT_EQ(reading.values.downRateFast, c.downRateFast);
    EXPECT_EQ(reading.values.downNoiseMargin, c.downNoiseMargin);
    EXPECT_EQ(reading.values.txPackets, c.txPackets);
  }
}

TEST(MonitorReading, ModemModeWordNeedsAWholeLine) {
  EXPECT_EQ(ModemModeWord("ADSL Modem Mode is: Ansi\r\n> "), "Ansi");
  EXPECT_EQ(ModemModeWord("ADSL Modem Mode is: Ansi"), std::nullopt);  // the prompt line
  EXPECT_EQ(ModemModeWord("Mode: gdmt\r\n"), std::nullopt);
}

}  // namespace
}  // namespace quorvik
