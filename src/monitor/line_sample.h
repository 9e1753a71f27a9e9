// LineSample: one reading of the ADSL line as the line history keeps it
// (the columns of the history's CSV), and MonitorSample: everything one
// refresh of the DSL Monitoring page read, as quorvik-cli monitor reports
// it. Pure values and text: no channel, no files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "monitor/monitor_reading.h"

namespace quorvik {

struct LineSample {
  std::int64_t unixMs = 0;  // milliseconds since the Unix epoch
  bool lineUp = false;
  std::optional<double> downRate, upRate, downNoiseMargin, upNoiseMargin;
  bool operator==(const LineSample&) const = default;
};

// The history's CSV: this header, then one row per sample, each ending in
// "\r\n" (the History window's export and the history files alike).
inline constexpr char kLineCsvHeader[] =
    "time,link,down_rate_kbps,up_rate_kbps,down_noise_margin_db,up_noise_margin_db";

// "2026-01-02T03:04:05.678Z,up,8000,800,12.5,9" (no line end); absent
// values are empty fields, the line down is "idle".
std::string LineCsvRow(const LineSample& sample);
// A row as LineCsvRow writes it (a trailing "\r" is allowed); nullopt for
// anything else: a wrong field count, a time that is not one, a value that
// is not a number.
std::optional<LineSample> ParseLineCsvRow(std::string_view row);

// "2026-01-02T03:04:05.678Z".
std::string IsoUtcMs(std::int64_t unixMs);
// The reverse of IsoUtcMs, for exactly that form.
std::optional<std::int64_t> ParseIsoUtcMs(std::string_view text);
// A decimal number making up the whole text ("12", "-3.5"), else absent.
std::optional<double> ParseDecimal(std::string_view text);

// The rate of one direction: the fast channel's when it is non-zero, else
// the interleaved one's (a line trained in one mode reports 0 on the other).
std::optional<double> RateOf(const std::optional<double>& fast,
                             const std::optional<double>& interleaved);

struct MonitorSample {
  std::int64_t unixMs = 0;
  bool linkUp = false;
  std::optional<double> downRateFast, downRateInterleaved, upRateFast, upRateInterleaved;
  std::optional<double> downNoiseMargin, upNoiseMargin, downAttenuation, upAttenuation;
  std::optional<double> downOutputPower, upOutputPower;
  std::optional<std::uint64_t> txPackets, rxGoodPackets, rxBadPackets;

  std::optional<double> downRate() const { return RateOf(downRateFast, downRateInterleaved); }
  std::optional<double> upRate() const { return RateOf(upRateFast, upRateInterleaved); }
  // The history's row of this sample: with the line down its rates are 0
  // and its margins absent, so that a chart shows the drop.
  LineSample Line() const;
};

// The sample of a refresh's reading (whose link is known) at unixMs. The
// line values count only when they came from this refresh's "bsp line"
// reply; a text that is no number gives an absent value.
MonitorSample SampleOfReading(const MonitorReading& reading, std::int64_t unixMs);

}  // namespace quorvik
