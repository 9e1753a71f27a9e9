#include "monitor/line_history.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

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

}  // namespace
}  // namespace quorvik
