#include "monitor/line_history.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <utility>

namespace quorvik {

namespace {

// The fast channel carries the rate when the line runs in fast mode; the
// interleaved one otherwise. A line trained in one mode reports 0 on the
// other, so the non-zero one is the rate.
std::optional<double> RateOf(const std::string& fast, const std::string& interleaved) {
  const std::optional<double> f = LineHistory::ParseNumber(fast);
  const std::optional<double> i = LineHistory::ParseNumber(interleaved);
  if (f && *f != 0) return f;
  if (i) return i;
  return f;
}

std::string NumberText(const std::optional<double>& value) {
  if (!value) return {};
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, *value);
  return std::string(buffer, result.ptr);
}

// Days since 1970-01-01 to a proleptic Gregorian date (H. Hinnant's
// civil_from_days), valid for any day count a 64-bit millisecond time holds.
void CivilFromDays(std::int64_t days, std::int64_t& year, unsigned& month, unsigned& day) {
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
  const unsigned yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const unsigned mp = (5 * dayOfYear + 2) / 153;
  day = dayOfYear - (153 * mp + 2) / 5 + 1;
  month = mp < 10 ? mp + 3 : mp - 9;
  year = static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
}

// The value in decimal, with leading zeros up to `width` digits.
std::string Padded(std::int64_t value, std::size_t width) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return value < 0 ? '-' + digits : digits;
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

LineHistory::LineHistory(WallClock wallClock) : wallClock_(std::move(wallClock)) {}

void LineHistory::AddLineUp(const Reading& reading) {
  Sample sample;
  sample.unixMs = wallClock_();
  sample.lineUp = true;
  sample.downRate = RateOf(reading.downRateFast, reading.downRateInterleaved);
  sample.upRate = RateOf(reading.upRateFast, reading.upRateInterleaved);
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
    csv += IsoUtc(s.unixMs);
    csv += s.lineUp ? ",up," : ",idle,";
    csv += NumberText(s.downRate) + ',' + NumberText(s.upRate) + ',' +
           NumberText(s.downNoiseMargin) + ',' + NumberText(s.upNoiseMargin) + "\r\n";
  }
  return csv;
}

std::optional<double> LineHistory::ParseNumber(const std::string& text) {
  // from_chars takes no leading '+', and would read "inf" and "nan" and
  // "1e5"; the router prints plain decimals, so only those count.
  std::size_t i = (!text.empty() && text[0] == '-') ? 1 : 0;
  bool digit = false, point = false;
  for (; i < text.size(); ++i) {
    if (text[i] >= '0' && text[i] <= '9') {
      digit = true;
    } else if (text[i] == '.' && !point) {
      point = true;
    } else {
      return std::nullopt;
    }
  }
  if (!digit) return std::nullopt;
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string LineHistory::IsoUtc(std::int64_t unixMs) {
  constexpr std::int64_t kDayMs = 24 * 60 * 60 * 1000;
  const std::int64_t days = FloorDiv(unixMs, kDayMs);
  const std::int64_t msOfDay = unixMs - days * kDayMs;
  std::int64_t year = 0;
  unsigned month = 0, day = 0;
  CivilFromDays(days, year, month, day);
  return Padded(year, 4) + '-' + Padded(month, 2) + '-' + Padded(day, 2) + 'T' +
         Padded(msOfDay / 3600000, 2) + ':' + Padded(msOfDay / 60000 % 60, 2) + ':' +
         Padded(msOfDay / 1000 % 60, 2) + '.' + Padded(msOfDay % 1000, 3) + 'Z';
}

std::int64_t LineHistory::SystemWallClock() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace quorvik
