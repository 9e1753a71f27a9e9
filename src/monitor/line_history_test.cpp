#include "monitor/line_history.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "platform/testing/temp_dir.h"

namespace quorvik {
namespace {

using ::testing::ElementsAre;
using ::testing::Field;
using ::testing::IsEmpty;

constexpr std::int64_t kStart = 1700000000123;  // 2023-11-14T22:13:20.123Z

struct NumberCase {
  const char* text;
  std::optional<double> value;
};

TEST(LineHistoryTest, ParseNumberTakesOnlyPlainDecimals) {
  const NumberCase cases[] = {
      {"12", 12},  {"-3.5", -3.5}, {"0", 0},    {"8128", 8128}, {"5.", 5},   {"", {}},
      {"N/A", {}}, {"12dB", {}},   {"1e5", {}}, {"inf", {}},    {"nan", {}}, {".", {}},
      {"-", {}},   {"1.2.3", {}},  {"+5", {}},  {" 12", {}},    {"12 ", {}},
  };
  for (const NumberCase& c : cases) {
    EXPECT_EQ(LineHistory::ParseNumber(c.text), c.value) << '"' << c.text << '"';
  }
}

TEST(LineHistoryTest, IsoUtcWithMilliseconds) {
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "1970-01-01T00:00:00.000Z"},
      {951782400000, "2000-02-29T00:00:00.000Z"},
      {kStart, "2023-11-14T22:13:20.123Z"},
      {-1, "1969-12-31T23:59:59.999Z"},
      {4102444799999, "2099-12-31T23:59:59.999Z"},
  };
  for (const auto& [ms, text] : cases) EXPECT_EQ(LineHistory::IsoUtc(ms), text) << ms;
}

struct RateCase {
  const char* fast;
  const char* interleaved;
  std::optional<double> rate;
};

TEST(LineHistoryTest, RateIsTheNonZeroChannel) {
  const RateCase cases[] = {
      {"0", "8000", 8000}, {"6000", "0", 6000}, {"0", "0", 0},    {"", "", {}},
      {"x", "512", 512},   {"0", "", 0},        {"640", "", 640}, {"", "0", 0},
  };
  for (const RateCase& c : cases) {
    LineHistory history([] { return kStart; });
    LineHistory::Reading reading;
    reading.downRateFast = c.fast;
    reading.downRateInterleaved = c.interleaved;
    reading.upRateFast = c.fast;
    reading.upRateInterleaved = c.interleaved;
    history.AddLineUp(reading);
    ASSERT_EQ(history.samples().size(), 1u);
    EXPECT_EQ(history.samples()[0].downRate, c.rate) << c.fast << " / " << c.interleaved;
    EXPECT_EQ(history.samples()[0].upRate, c.rate) << c.fast << " / " << c.interleaved;
  }
}

// Three refreshes: the line up, idle, then up again without a line reading.
class LineHistorySamples : public ::testing::Test {
 protected:
  void SetUp() override {
    history.AddLineUp({"0", "8128", "832", "0", "12.5", "-3"});
    now += 3000;
    history.AddIdle();
    now += 3000;
    history.AddLineUp({"0", "7900", "800", "0", "", ""});
  }
  std::int64_t now = kStart;
  LineHistory history{[this] { return now; }};
};

TEST_F(LineHistorySamples, SeriesShowTheIdleGap) {
  const std::vector<ChartSeries> series = history.Series();
  ASSERT_EQ(series.size(), 4u);
  using P = ChartPoint;
  auto point = [](std::int64_t t, double v) {
    return ::testing::AllOf(Field(&P::unixMs, t), Field(&P::value, v));
  };
  EXPECT_EQ(series[0].name, "Downstream rate");
  EXPECT_EQ(series[0].unit, "Kbps");
  EXPECT_THAT(series[0].points, ElementsAre(point(kStart, 8128), point(kStart + 3000, 0),
                                            point(kStart + 6000, 7900)));
  EXPECT_EQ(series[1].unit, "Kbps");
  EXPECT_THAT(series[1].points,
              ElementsAre(point(kStart, 832), point(kStart + 3000, 0), point(kStart + 6000, 800)));
  // Margins have no value while the line is idle or was not read: one gap
  // point breaks the line there, however many samples lack a value.
  auto gap = [](std::int64_t t) {
    return ::testing::AllOf(Field(&P::unixMs, t), Field(&P::gap, true));
  };
  EXPECT_EQ(series[2].name, "Downstream noise margin");
  EXPECT_EQ(series[2].unit, "dB");
  EXPECT_THAT(series[2].points, ElementsAre(point(kStart, 12.5), gap(kStart + 3000)));
  EXPECT_EQ(series[3].unit, "dB");
  EXPECT_THAT(series[3].points, ElementsAre(point(kStart, -3), gap(kStart + 3000)));
  for (const ChartSeries& s : {series[0], series[1]}) {
    for (const ChartPoint& p : s.points) EXPECT_FALSE(p.gap);
  }
}

TEST_F(LineHistorySamples, CsvHasHeaderAndOneRowPerSample) {
  EXPECT_EQ(history.Csv(),
            "time,link,down_rate_kbps,up_rate_kbps,down_noise_margin_db,up_noise_margin_db\r\n"
            "2023-11-14T22:13:20.123Z,up,8128,832,12.5,-3\r\n"
            "2023-11-14T22:13:23.123Z,idle,0,0,,\r\n"
            "2023-11-14T22:13:26.123Z,up,7900,800,,\r\n");
}

TEST(LineHistoryTest, EmptyHistory) {
  LineHistory history([] { return kStart; });
  EXPECT_EQ(history.Csv(), std::string(LineHistory::kCsvHeader) + "\r\n");
  for (const ChartSeries& s : history.Series()) EXPECT_THAT(s.points, IsEmpty());
}

TEST(LineHistoryTest, KeepsTwoHoursBeforeTheNewestSample) {
  std::int64_t now = kStart;
  LineHistory history([&now] { return now; });
  constexpr std::int64_t kPeriodMs = 3000;
  for (std::int64_t t = 0; t <= 3 * 60 * 60 * 1000; t += kPeriodMs) {
    now = kStart + t;
    history.AddIdle();
  }
  ASSERT_FALSE(history.samples().empty());
  EXPECT_EQ(history.samples().back().unixMs, now);
  EXPECT_EQ(history.samples().front().unixMs, now - LineHistory::kKeepMs);
  EXPECT_EQ(history.samples().size(),
            static_cast<std::size_t>(LineHistory::kKeepMs / kPeriodMs + 1));
}

TEST(LineHistoryTest, SampleCountIsBoundedWhateverTheClock) {
  // A wall clock that stands still (or went back) must not grow the history
  // without end.
  LineHistory history([] { return kStart; });
  for (std::size_t i = 0; i < LineHistory::kMaxSamples + 5; ++i) history.AddIdle();
  EXPECT_EQ(history.samples().size(), LineHistory::kMaxSamples);
}

// The history the desktop window keeps in a file: each session appends,
// the next loads what earlier ones left (once, without counting its own
// samples twice) and skips what is damaged.
TEST(LineHistoryTest, AHistoryInAFileLastsFromOneSessionToTheNext) {
  testing::TempDir dir;
  const auto file = dir.path() / "Velmar" / "Quorvik" / "line-history.csv";
  std::int64_t now = kStart;
  {
    LineHistory first([&now] { return now; });
    first.KeepInFile(file);
    first.AddLineUp({"0", "8128", "832", "0", "12.5", "-3"});
    now += 3000;
    first.AddIdle();
    EXPECT_EQ(first.fileError(), "");
  }
  std::ofstream(file, std::ios::app | std::ios::binary) << "2023-11-14T22:13:2\x01 damaged\r\n";
  now += 3 * 24 * 60 * 60 * 1000LL;  // three days on
  LineHistory second([&now] { return now; });
  second.KeepInFile(file);
  second.AddLineUp({"0", "7900", "800", "0", "11", "-2"});
  const auto& samples = second.samples();
  ASSERT_EQ(samples.size(), 3u);
  EXPECT_EQ(samples[0].unixMs, kStart);
  EXPECT_FALSE(samples[1].lineUp);
  EXPECT_EQ(samples[2].downRate, 7900);
  EXPECT_EQ(second.skippedLines(), 1u);
  // Three days are kept, far past the session's two hours.
  EXPECT_EQ(second.Extent(), std::make_pair(kStart, now));
  EXPECT_EQ(second.Csv(),
            "time,link,down_rate_kbps,up_rate_kbps,down_noise_margin_db,up_noise_margin_db\r\n"
            "2023-11-14T22:13:20.123Z,up,8128,832,12.5,-3\r\n"
            "2023-11-14T22:13:23.123Z,idle,0,0,,\r\n"
            "2023-11-17T22:13:23.123Z,up,7900,800,11,-2\r\n");
  // The file holds each sample once.
  EXPECT_EQ(HistoryFile::Load(file).samples.size(), 3u);
}

TEST(LineHistoryTest, AFileThatCannotBeWrittenNeverStopsTheHistory) {
  testing::TempDir dir;
  const auto blocker = dir.Write("blocker", "");
  LineHistory history([] { return kStart; });
  history.KeepInFile(blocker / "line-history.csv");
  history.AddIdle();
  EXPECT_NE(history.fileError(), "");
  EXPECT_EQ(history.samples().size(), 1u);
}

TEST_F(LineHistorySamples, TellsWhenTheLineWentDown) {
  EXPECT_THAT(history.DownMoments(kStart, kStart + 6000), ElementsAre(kStart + 3000));
  EXPECT_THAT(history.DownMoments(kStart + 4000, kStart + 6000), IsEmpty());
  now += 3000;
  history.AddIdle();
  EXPECT_THAT(history.DownMoments(kStart, now), ElementsAre(kStart + 3000, now));
}

// Two days of 20 s samples drawn in 1000 points: each stretch keeps its lowest
// and highest reading, and the line down in the middle still breaks it.
TEST(LineHistoryTest, ALongStretchIsThinnedKeepingItsExtremesAndGaps) {
  std::int64_t now = kStart;
  LineHistory history([&now] { return now; });
  testing::TempDir dir;
  history.KeepInFile(dir.path() / "line.csv");
  constexpr std::int64_t kSpan = 2 * 24 * 60 * 60 * 1000LL;
  constexpr std::int64_t kPeriod = 20000;
  std::size_t added = 0;
  for (std::int64_t t = 0; t < kSpan; t += kPeriod, ++added) {
    now = kStart + t;
    if (t == kSpan / 2) {
      history.AddIdle();
      continue;
    }
    const std::string margin = t == kSpan / 4 ? "2" : t == kSpan / 4 + kPeriod ? "30" : "12";
    history.AddLineUp({"0", "8000", "800", "0", margin, "9"});
  }
  ASSERT_EQ(history.samples().size(), added);
  const std::vector<ChartSeries> series = history.SeriesBetween(kStart, now, 1000);
  ASSERT_EQ(series.size(), 4u);
  const std::vector<ChartPoint>& margin = series[2].points;
  EXPECT_LE(margin.size(), 1010u);
  double low = 100, high = 0;
  int gaps = 0;
  for (const ChartPoint& p : margin) {
    if (p.gap) {
      ++gaps;
      EXPECT_EQ(p.unixMs, kStart + kSpan / 2);
      continue;
    }
    low = std::min(low, p.value);
    high = std::max(high, p.value);
  }
  EXPECT_EQ(low, 2);
  EXPECT_EQ(high, 30);
  EXPECT_EQ(gaps, 1);
  for (std::size_t i = 1; i < margin.size(); ++i) EXPECT_LE(margin[i - 1].unixMs, margin[i].unixMs);
  // A short span is drawn whole.
  EXPECT_EQ(history.SeriesBetween(now - 10 * kPeriod, now, 1000)[0].points.size(), 11u);
}

}  // namespace
}  // namespace quorvik
