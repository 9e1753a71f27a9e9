// ChartSource: a live series of samples that a front end can draw in a
// modeless chart window (the DSL line history). The front end re-reads the
// source after every handler and timer, so the chart grows as samples come.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorvik {

struct ChartPoint {
  std::int64_t unixMs = 0;  // wall-clock time of the sample
  double value = 0;
  // No reading at this time (the line was down, say): the line is broken
  // here instead of joining the readings on either side. `value` is unused.
  bool gap = false;
};

struct ChartSeries {
  std::string name;  // e.g. "Downstream rate"
  std::string unit;  // e.g. "Kbps"; series with the same unit share an axis
  std::vector<ChartPoint> points;
};

class ChartSource {
 public:
  virtual ~ChartSource() = default;
  virtual std::string Title() const = 0;
  virtual std::vector<ChartSeries> Series() const = 0;
  // The samples as CSV: a header row, then one row per sample with an
  // ISO 8601 timestamp first.
  virtual std::string Csv() const = 0;
  // What a chart says instead of bare axes when no series has a value other
  // than zero in the time it shows (the line history: the line is down).
  virtual std::string NothingToShow() const { return "Nothing to show"; }

  // The first and last time of a reading (no gap marker); nullopt without
  // any. By default read from Series().
  virtual std::optional<std::pair<std::int64_t, std::int64_t>> Extent() const {
    std::optional<std::pair<std::int64_t, std::int64_t>> extent;
    for (const ChartSeries& s : Series()) {
      for (const ChartPoint& p : s.points) {
        if (p.gap) continue;
        if (!extent) extent.emplace(p.unixMs, p.unixMs);
        extent->first = std::min(extent->first, p.unixMs);
        extent->second = std::max(extent->second, p.unixMs);
      }
    }
    return extent;
  }
  // The series for drawing the span fromMs..toMs: at least its points in
  // that span, and about maxPoints of them per series at most when the
  // source thins a long stretch (keeping each short stretch's lowest and
  // highest reading, and every gap). By default all of Series().
  virtual std::vector<ChartSeries> SeriesBetween(std::int64_t fromMs, std::int64_t toMs,
                                                 std::size_t maxPoints) const {
    (void)fromMs;
    (void)toMs;
    (void)maxPoints;
    return Series();
  }
  // The times in fromMs..toMs at which the line went down (a chart marks
  // them); none by default.
  virtual std::vector<std::int64_t> DownMoments(std::int64_t fromMs, std::int64_t toMs) const {
    (void)fromMs;
    (void)toMs;
    return {};
  }
};

}  // namespace quorvik
