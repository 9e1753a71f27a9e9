// LineMetrics: the monitor's figures for Prometheus, in its text format
// 0.0.4: the last sample's values as gauges, and counters of the reads,
// the failed reads, the retrains seen and the router's ATM packets. Safe
// to use from two threads (the reads on one, the HTTP server on another).
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "monitor/line_sample.h"

namespace quorvik {

inline constexpr char kMetricsContentType[] = "text/plain; version=0.0.4; charset=utf-8";

class LineMetrics {
 public:
  // A read that gave this sample.
  void RecordSample(const MonitorSample& sample);
  // A read that failed.
  void RecordFailure();
  // The exposition text.
  std::string Text() const;

  std::uint64_t reads() const;
  std::uint64_t readErrors() const;
  std::uint64_t retrains() const;

 private:
  mutable std::mutex mutex_;
  std::optional<MonitorSample> last_;
  bool routerUp_ = false;
  std::optional<bool> lastLinkUp_;  // of the last read that told
  std::uint64_t reads_ = 0, readErrors_ = 0, retrains_ = 0;
};

}  // namespace quorvik
