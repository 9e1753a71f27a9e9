#include "monitor/line_history.h"

#include <chrono>
#include <utility>

namespace quorvik {

namespace {

std::optional<double> RateOfTexts(const std::string& fast, const std::string& interleaved) {
  return RateOf(ParseDecimal(fast), ParseDecimal(interleaved));
}

}  // namespace

LineHistory::LineHistory(WallClock wallClock) : wallClock_(std::move(wallClock)) {}

void LineHistory::AddLineUp(const Reading& reading) {
  Sample sample;
  sample.unixMs = wallClock_();
  sample.lineUp = true;
  sample.downRate = RateOfTexts(reading.downRateFast, reading.downRateInterleaved);
  sample.upRate = RateOfTexts(reading.upRateFast, reading.upRateInterleaved);
  sample.downNoiseMargin = ParseNumber(reading.downNoiseMargin);
  sample.upNoiseMargin = ParseNumber(reading.upNoiseMargin);
  Add(std::move(sample));
}

void LineHistory::AddIdle() {
  Sample sample;
  sample.unixMs = wallClock_();
  sample.downRate = 0;
  sample.upRate = 0;
  Add(std::move(sample));
}

void LineHistory::Add(Sample sample) {
  const std::int64_t newest = sample.unixMs;
  samples_.push_back(std::move(sample));
  while (samples_.size() > kMaxSamples) samples_.pop_front();
  while (!samples_.empty() && newest - samples_.front().unixMs > kKeepMs) samples_.pop_front();
}

std::string LineHistory::Title() const {
  return "DSL line history";
}

std::vector<ChartSeries> LineHistory::Series() const {
  std::vector<ChartSeries> series = {
      {"Downstream rate", "Kbps", {}},
      {"Upstream rate", "Kbps", {}},
      {"Downstream noise margin", "dB", {}},
      {"Upstream noise margin", "dB", {}},
  };
  for (const Sample& s : samples_) {
    const std::optional<double>* values[] = {&s.downRate, &s.upRate, &s.downNoiseMargin,
                                             &s.upNoiseMargin};
    for (std::size_t i = 0; i < series.size(); ++i) {
      std::vector<ChartPoint>& points = series[i].points;
      if (*values[i]) {
        points.push_back({s.unixMs, **values[i], false});
      } else if (!points.empty() && !points.back().gap) {
        points.push_back({s.unixMs, 0, true});
      }
    }
  }
  return series;
}

std::string LineHistory::Csv() const {
  std::string csv = kCsvHeader;
  csv += "\r\n";
  for (const Sample& s : samples_) {
    csv += LineCsvRow(s);
    csv += "\r\n";
  }
  return csv;
}

std::optional<double> LineHistory::ParseNumber(const std::string& text) {
  return ParseDecimal(text);
}

std::string LineHistory::IsoUtc(std::int64_t unixMs) {
  return IsoUtcMs(unixMs);
}

std::int64_t LineHistory::SystemWallClock() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace quorvik
