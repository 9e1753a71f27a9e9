#include "monitor/line_sample.h"

#include <gtest/gtest.h>

namespace quorvik {
namespace {

TEST(LineSampleTest, RowsReadBackAsWritten) {
  LineSample up{1798988996969, true, 7520, 864, 12.1, 15.8};
  LineSample idle{1798988999969, false, 0, 0, std::nullopt, std::nullopt};
  LineSample partial{-1, true, std::nullopt, 800, -0.5, std::nullopt};
  for (const LineSample& s : {up, idle, partial}) {
    const std::string row = LineCsvRow(s);
    SCOPED_TRACE(row);
    EXPECT_EQ(ParseLineCsvRow(row), s);
    EXPECT_EQ(ParseLineCsvRow(row + "\r"), s);
  }
  EXPECT_EQ(LineCsvRow(up), "2027-01-03T15:09:56.969Z,up,7520,864,12.1,15.8");
  EXPECT_EQ(LineCsvRow(idle), "2027-01-03T15:09:59.969Z,idle,0,0,,");
}

TEST(LineSampleTest, DamagedRowsAreNoRows) {
  for (const char* row : {
           "",
           kLineCsvHeader,
           "2027-01-03T15:09:56.969Z,up,7520,864,12.1",           // a field short
           "2027-01-03T15:09:56.969Z,up,7520,864,12.1,15.8,1",    // a field more
           "2027-01-03T15:09:56.969Z,down,7520,864,12.1,15.8",    // no such link
           "2027-01-03T15:09:56.969Z,up,75x0,864,12.1,15.8",      // no number
           "2027-01-03T15:09:56.969Z,up,1e5,864,12.1,15.8",       // not the router's form
           "2027-02-30T15:09:56.969Z,up,7520,864,12.1,15.8",      // no such day
           "2027-01-03T25:09:56.969Z,up,7520,864,12.1,15.8",      // no such hour
           "2027-01-03 15:09:56.969Z,up,7520,864,12.1,15.8",      // not ISO 8601
           "2027-01-03T15:09:56Z,up,7520,864,12.1,15.8",          // no milliseconds
           "2027-01-03T15:09:56.969Z,up,7520,864,12.1,15.8\r\r",  // stray bytes
           "\x01\xff,up,,,,",
       }) {
    EXPECT_FALSE(ParseLineCsvRow(row)) << row;
  }
}

TEST(LineSampleTest, TimesReadBackAcrossYearsAndLeapDays) {
  for (std::int64_t ms :
       {std::int64_t{0}, std::int64_t{951782400000} /* 2000-02-29 */, std::int64_t{1798988996969},
        std::int64_t{-86400001}, std::int64_t{253402300799999} /* 9999-12-31 */}) {
    EXPECT_EQ(ParseIsoUtcMs(IsoUtcMs(ms)), ms) << IsoUtcMs(ms);
  }
  EXPECT_EQ(IsoUtcMs(951782400000), "2000-02-29T00:00:00.000Z");
}

TEST(LineSampleTest, AReadingGivesTheSampleOfItsLine) {
  MonitorReading reading;
  reading.link = LinkState::kAlive;
  reading.lineRead = true;
  reading.values.downRateFast = "0";
  reading.values.downRateInterleaved = "7520";
  reading.values.upRateFast = "864";
  reading.values.upRateInterleaved = "0";
  reading.values.downNoiseMargin = "12.1";
  reading.values.upOutputPower = "N/A";
  reading.values.txPackets = "18446744073709551615";
  reading.values.rxBadPackets = "-1";
  const MonitorSample s = SampleOfReading(reading, 5);
  EXPECT_TRUE(s.linkUp);
  EXPECT_EQ(s.downRate(), 7520);
  EXPECT_EQ(s.upRate(), 864);
  EXPECT_EQ(s.downNoiseMargin, 12.1);
  EXPECT_FALSE(s.upOutputPower);
  EXPECT_EQ(s.txPackets, 18446744073709551615u);
  EXPECT_FALSE(s.rxBadPackets);
  EXPECT_EQ(s.Line(), (LineSample{5, true, 7520, 864, 12.1, std::nullopt}));

  // Line values left from an earlier refresh are not this sample's.
  reading.lineRead = false;
  EXPECT_FALSE(SampleOfReading(reading, 5).downNoiseMargin);

  reading.link = LinkState::kIdle;
  const MonitorSample idle = SampleOfReading(reading, 6);
  EXPECT_FALSE(idle.linkUp);
  EXPECT_FALSE(idle.downRateInterleaved);
  EXPECT_EQ(idle.Line(), (LineSample{6, false, 0, 0, std::nullopt, std::nullopt}));
}

}  // namespace
}  // namespace quorvik
