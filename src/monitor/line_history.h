// LineHistory: the ADSL line's rates and noise margins over this session,
// kept on the PC from the values the DSL Monitoring page already reads, so
// it costs no router traffic.
//
// One sample per refresh that read the line: with the line up, the values
// that could be read (a value the router did not give is absent); with the
// line idle, a gap marker whose rates are 0 and whose margins are absent, so
// a chart shows the drop instead of joining the points across it. Samples
// older than kKeepMs before the newest one are dropped, and never more than
// kMaxSamples are kept, so memory stays bounded whatever the wall clock does.
//
// Series() gives four series (downstream and upstream rate in Kbps, both
// noise margins in dB); Csv() gives one row per sample with an ISO 8601 UTC
// timestamp with milliseconds. With no rate to show the chart says "Line
// down".
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "monitor/line_sample.h"
#include "ui/chart.h"

namespace quorvik {

class LineHistory : public ChartSource {
 public:
  // Milliseconds since the Unix epoch.
  using WallClock = std::function<std::int64_t()>;

  static constexpr std::int64_t kKeepMs = 2 * 60 * 60 * 1000;
  static constexpr std::size_t kMaxSamples = 10000;
  static constexpr const char* kCsvHeader = kLineCsvHeader;

  using Sample = LineSample;

  // The texts of one refresh as the page shows them. A rate is the fast
  // channel's when that is non-zero, else the interleaved one's.
  struct Reading {
    std::string downRateFast, downRateInterleaved, upRateFast, upRateInterleaved;
    std::string downNoiseMargin, upNoiseMargin;
  };

  explicit LineHistory(WallClock wallClock = SystemWallClock);

  // A sample at the wall clock's time from the texts; non-numeric texts
  // (empty, "N/A", ...) give absent values.
  void AddLineUp(const Reading& reading);
  void AddIdle();
  void Add(Sample sample);

  const std::deque<Sample>& samples() const { return samples_; }

  // ChartSource
  std::string Title() const override;
  std::string NothingToShow() const override { return "Line down"; }
  std::vector<ChartSeries> Series() const override;
  std::string Csv() const override;

  // A decimal number making up the whole text ("12", "-3.5"), else absent.
  static std::optional<double> ParseNumber(const std::string& text);
  // "2026-01-02T03:04:05.678Z".
  static std::string IsoUtc(std::int64_t unixMs);
  static std::int64_t SystemWallClock();

 private:
  WallClock wallClock_;
  std::deque<Sample> samples_;
};

}  // namespace quorvik
