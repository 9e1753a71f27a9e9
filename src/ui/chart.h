// ChartSource: a live series of samples that a front end can draw in a
// modeless chart window (the DSL line history). The front end re-reads the
// source after every handler and timer, so the chart grows as samples come.
#pragma once

#include <cstdint>
#include <string>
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
};

}  // namespace quorvik
