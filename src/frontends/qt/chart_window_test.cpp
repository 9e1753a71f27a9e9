// The history chart: one window per source, redrawn from the source, its
// CSV written byte for byte, and axis scales that cover the data.
#include "frontends/qt/chart_window.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include "frontends/qt/chart_view.h"
#include "frontends/qt/qt_desktop.h"
#include "ui/chart.h"

namespace quorvik {
namespace {

class FakeSource : public ChartSource {
 public:
  std::string Title() const override { return title; }
  std::vector<ChartSeries> Series() const override {
    ++reads;
    return series;
  }
  std::string Csv() const override { return csv; }
  std::string NothingToShow() const override { return "Line down"; }
  std::vector<std::int64_t> DownMoments(std::int64_t, std::int64_t) const override {
    return downMoments;
  }

  std::string title = "DSL line history";
  std::vector<ChartSeries> series;
  std::string csv = "time,value\r\n2026-01-02T03:04:05.678Z,1\n";
  mutable int reads = 0;
  std::vector<std::int64_t> downMoments;
};

TEST(ChartWindowTest, OneWindowPerSourceDrawnFromTheSource) {
  QtDesktop desktop;
  FakeSource source;
  const std::int64_t t0 = 1'767'000'000'000;
  ChartSeries rate{"Downstream rate", "Kbps", {}}, margin{"Downstream noise margin", "dB", {}};
  for (int i = 0; i < 200; ++i) {
    rate.points.push_back({t0 + i * 3000, 7600.0 + (i % 7) * 20});
    margin.points.push_back({t0 + i * 3000, 11.5 - (i % 5) * 0.5});
  }
  source.series = {rate, margin};
  desktop.ShowChart(source);
  desktop.ShowChart(source);
  ChartWindow* window = desktop.ChartWindowOf(source);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowTitle(), "DSL line history");
  EXPECT_EQ(window->view().spanMs(), ChartView::kFitSpanMs);

  source.reads = 0;
  const QImage picture = window->view().grab().toImage();
  EXPECT_GT(source.reads, 0);
  // Something other than the white background was drawn.
  bool drawn = false;
  for (int y = 0; y < picture.height() && !drawn; y += 3) {
    for (int x = 0; x < picture.width() && !drawn; x += 3)
      drawn = picture.pixel(x, y) != qRgb(255, 255, 255);
  }
  EXPECT_TRUE(drawn);

  source.title = "Renamed";
  desktop.gate().Run([] {});
  EXPECT_EQ(window->windowTitle(), "Renamed");
}

TEST(ChartWindowTest, ExportWritesTheSourceCsvExactly) {
  FakeSource source;
  ChartWindow window(source, nullptr);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("history.csv");
  ASSERT_EQ(window.ExportTo(path), QString());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll().toStdString(), source.csv);
  // A failure says why, in the system's words.
  EXPECT_FALSE(window.ExportTo(dir.filePath("missing/history.csv")).isEmpty());
}

TEST(ChartWindowTest, OpensOnASpanThatFitsTheDataAndClosesFromTheKeyboard) {
  constexpr std::int64_t kMinute = 60'000, t0 = 1'767'000'000'000;
  // Until the data covers more than 30 minutes, everything; then the last 30.
  EXPECT_EQ(ShownStartMs(t0, t0 + 1 * kMinute, ChartView::kFitSpanMs), t0);
  EXPECT_EQ(ShownStartMs(t0, t0 + 30 * kMinute, ChartView::kFitSpanMs), t0);
  EXPECT_EQ(ShownStartMs(t0, t0 + 90 * kMinute, ChartView::kFitSpanMs), t0 + 60 * kMinute);
  EXPECT_EQ(ShownStartMs(t0, t0 + 90 * kMinute, 0), t0);
  EXPECT_EQ(ShownStartMs(t0, t0 + 90 * kMinute, 5 * kMinute), t0 + 85 * kMinute);

  for (auto key : {QKeySequence(Qt::Key_Escape), QKeySequence(QKeySequence::Close)}) {
    FakeSource source;
    ChartWindow window(source, nullptr);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::keySequence(&window, key);
    EXPECT_FALSE(window.isVisible()) << key.toString().toStdString();
  }
  FakeSource source;
  ChartWindow window(source, nullptr);
  window.show();
  window.closeButton()->click();
  EXPECT_FALSE(window.isVisible());
}

// A line that has been down for the whole span has no rate to show: the
// chart says so instead of drawing bare 0 to 1 axes.
TEST(ChartWindowTest, SaysLineDownWhenThereIsNoRateToShow) {
  constexpr std::int64_t kMinute = 60'000, t0 = 1'767'000'000'000;
  struct Case {
    const char* name;
    std::vector<ChartPoint> rate;
    std::int64_t spanMs;
    const char* notice;
  };
  const Case cases[] = {
      {"no samples", {}, ChartView::kFitSpanMs, "No samples yet"},
      {"idle all along", {{t0, 0}, {t0 + kMinute, 0}}, ChartView::kFitSpanMs, "Line down"},
      {"up, then down", {{t0, 7600}, {t0 + kMinute, 0}}, ChartView::kFitSpanMs, ""},
      {"up long ago, down in the span",
       {{t0, 7600}, {t0 + 10 * kMinute, 0}, {t0 + 12 * kMinute, 0}},
       5 * kMinute,
       "Line down"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeSource source;
    // The margins are absent while the line is down: gap markers only.
    ChartSeries rate{"Downstream rate", "Kbps", c.rate},
        margin{"Downstream noise margin", "dB", {}};
    if (!c.rate.empty()) margin.points.push_back({c.rate.back().unixMs, 0, true});
    source.series = {rate, margin};
    ChartView view(source);
    view.SetSpanMs(c.spanMs);
    EXPECT_EQ(view.Notice(), c.notice);
  }
}

TEST(ChartWindowTest, AxisScalesCoverTheDataAndZero) {
  struct Case {
    double min, max;
  };
  for (const Case& c :
       {Case{7600, 7720}, Case{-3.5, 12}, Case{5, 5}, Case{0, 0}, Case{0.02, 0.07}}) {
    SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
    const AxisScale s = NiceScale(c.min, c.max);
    EXPECT_LE(s.lo, std::min(c.min, 0.0));
    EXPECT_GE(s.hi, std::max(c.max, 0.0));
    EXPECT_GT(s.hi, s.lo);
    const double ticks = (s.hi - s.lo) / s.step;
    EXPECT_LE(ticks, 10.5);
    EXPECT_NEAR(ticks, std::round(ticks), 1e-6);
  }
}

// Hours, days and weeks: the span picker offers them, and zoom halves or
// doubles the span shown, up to everything.
TEST(ChartWindowTest, ZoomsInAndOutUpToEverything) {
  constexpr std::int64_t kHour = 3'600'000, t0 = 1'767'000'000'000;
  FakeSource source;
  ChartSeries rate{"Downstream rate", "Kbps", {}};
  for (std::int64_t t = 0; t <= 8 * kHour; t += 60'000) rate.points.push_back({t0 + t, 8000});
  source.series = {rate};
  ChartWindow window(source, nullptr);
  std::vector<QString> spans;
  for (int i = 0; i < window.spanBox()->count(); ++i)
    spans.push_back(window.spanBox()->itemText(i));
  for (const char* text : {"Last 6 hours", "Last day", "Last week", "Last 30 days", "Everything"}) {
    EXPECT_NE(std::find(spans.begin(), spans.end(), QString(text)), spans.end()) << text;
  }
  window.spanBox()->setCurrentText(QStringLiteral("Last 2 hours"));
  EXPECT_EQ(window.view().ShownSpanMs(), 2 * kHour);
  window.zoomInButton()->click();
  EXPECT_EQ(window.view().ShownSpanMs(), kHour);
  window.zoomOutButton()->click();
  window.zoomOutButton()->click();
  EXPECT_EQ(window.view().ShownSpanMs(), 4 * kHour);
  window.zoomOutButton()->click();
  EXPECT_EQ(window.view().spanMs(), 0);
  EXPECT_EQ(window.view().ShownSpanMs(), 8 * kHour);
  for (int i = 0; i < 20; ++i) window.zoomInButton()->click();
  EXPECT_EQ(window.view().ShownSpanMs(), 10'000);
}

TEST(ChartWindowTest, MarksTheMomentsTheLineWentDown) {
  constexpr std::int64_t t0 = 1'767'000'000'000;
  FakeSource source;
  ChartSeries rate{"Downstream rate", "Kbps", {}};
  for (int i = 0; i <= 100; ++i) rate.points.push_back({t0 + i * 3000, 8000});
  source.series = {rate};
  ChartView view(source);
  view.resize(720, 400);
  const auto marked = [&view] {
    const QImage picture = view.grab().toImage();
    int count = 0;
    for (int y = 0; y < picture.height(); y += 2) {
      for (int x = 0; x < picture.width(); ++x) {
        if (picture.pixel(x, y) == qRgb(0xb0, 0x20, 0x20)) ++count;
      }
    }
    return count;
  };
  EXPECT_EQ(marked(), 0);
  source.downMoments = {t0 + 150 * 1000};
  EXPECT_GT(marked(), 20);
}

}  // namespace
}  // namespace quorvik
