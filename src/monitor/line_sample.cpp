#include "monitor/line_sample.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace quorvik {

namespace {

constexpr std::int64_t kDayMs = 24 * 60 * 60 * 1000;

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

// The reverse (days_from_civil).
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const auto yearOfEra = static_cast<unsigned>(year - era * 400);
  const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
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

// Exactly `width` decimal digits at text[at...].
std::optional<unsigned> Digits(std::string_view text, std::size_t at, std::size_t width) {
  unsigned value = 0;
  for (std::size_t i = at; i < at + width; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(text[i] - '0');
  }
  return value;
}

std::optional<std::optional<double>> OptionalNumber(std::string_view field) {
  if (field.empty()) return std::optional<double>();
  const std::optional<double> value = ParseDecimal(field);
  if (!value) return std::nullopt;
  return value;
}

std::optional<std::uint64_t> ParseCount(const std::string& text) {
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::string LineCsvRow(const LineSample& s) {
  std::string row = IsoUtcMs(s.unixMs);
  row += s.lineUp ? ",up," : ",idle,";
  row += NumberText(s.downRate) + ',' + NumberText(s.upRate) + ',' + NumberText(s.downNoiseMargin) +
         ',' + NumberText(s.upNoiseMargin);
  return row;
}

std::optional<LineSample> ParseLineCsvRow(std::string_view row) {
  if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
  std::string_view fields[6];
  std::size_t count = 0;
  while (true) {
    const std::size_t comma = row.find(',');
    if (count == 6) return std::nullopt;
    fields[count++] = row.substr(0, comma);
    if (comma == std::string_view::npos) break;
    row.remove_prefix(comma + 1);
  }
  if (count != 6) return std::nullopt;
  LineSample sample;
  const std::optional<std::int64_t> time = ParseIsoUtcMs(fields[0]);
  if (!time) return std::nullopt;
  sample.unixMs = *time;
  if (fields[1] == "up") {
    sample.lineUp = true;
  } else if (fields[1] != "idle") {
    return std::nullopt;
  }
  std::optional<double>* values[] = {&sample.downRate, &sample.upRate, &sample.downNoiseMargin,
                                     &sample.upNoiseMargin};
  for (std::size_t i = 0; i < 4; ++i) {
    const std::optional<std::optional<double>> value = OptionalNumber(fields[2 + i]);
    if (!value) return std::nullopt;
    *values[i] = *value;
  }
  return sample;
}

std::string IsoUtcMs(std::int64_t unixMs) {
  const std::int64_t days = FloorDiv(unixMs, kDayMs);
  const std::int64_t msOfDay = unixMs - days * kDayMs;
  std::int64_t year = 0;
  unsigned month = 0, day = 0;
  CivilFromDays(days, year, month, day);
  return Padded(year, 4) + '-' + Padded(month, 2) + '-' + Padded(day, 2) + 'T' +
         Padded(msOfDay / 3600000, 2) + ':' + Padded(msOfDay / 60000 % 60, 2) + ':' +
         Padded(msOfDay / 1000 % 60, 2) + '.' + Padded(msOfDay % 1000, 3) + 'Z';
}

std::optional<std::int64_t> ParseIsoUtcMs(std::string_view t) {
  // YYYY-MM-DDTHH:MM:SS.mmmZ
  if (t.size() != 24 || t[4] != '-' || t[7] != '-' || t[10] != 'T' || t[13] != ':' ||
      t[16] != ':' || t[19] != '.' || t[23] != 'Z') {
    return std::nullopt;
  }
  const auto year = Digits(t, 0, 4), month = Digits(t, 5, 2), day = Digits(t, 8, 2);
  const auto hour = Digits(t, 11, 2), minute = Digits(t, 14, 2), second = Digits(t, 17, 2);
  const auto ms = Digits(t, 20, 3);
  if (!year || !month || !day || !hour || !minute || !second || !ms) return std::nullopt;
  if (*month < 1 || *month > 12 || *day < 1 || *day > 31 || *hour > 23 || *minute > 59 ||
      *second > 59) {
    return std::nullopt;
  }
  const std::int64_t days = DaysFromCivil(*year, *month, *day);
  // A day past the month's end (02-30) would land in the next month.
  std::int64_t y = 0;
  unsigned m = 0, d = 0;
  CivilFromDays(days, y, m, d);
  if (m != *month || d != *day) return std::nullopt;
  return days * kDayMs + *hour * 3600000LL + *minute * 60000LL + *second * 1000LL + *ms;
}

std::optional<double> ParseDecimal(std::string_view text) {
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

std::optional<double> RateOf(const std::optional<double>& fast,
                             const std::optional<double>& interleaved) {
  if (fast && *fast != 0) return fast;
  if (interleaved) return interleaved;
  return fast;
}

LineSample MonitorSample::Line() const {
  LineSample line;
  line.unixMs = unixMs;
  line.lineUp = linkUp;
  if (!linkUp) {
    line.downRate = 0;
    line.upRate = 0;
    return line;
  }
  line.downRate = downRate();
  line.upRate = upRate();
  line.downNoiseMargin = downNoiseMargin;
  line.upNoiseMargin = upNoiseMargin;
  return line;
}

MonitorSample SampleOfReading(const MonitorReading& reading, std::int64_t unixMs) {
  MonitorSample s;
  s.unixMs = unixMs;
  s.linkUp = reading.link == LinkState::kAlive;
  if (!s.linkUp) return s;
  const MonitorValues& v = reading.values;
  s.downRateFast = ParseDecimal(v.downRateFast);
  s.downRateInterleaved = ParseDecimal(v.downRateInterleaved);
  s.upRateFast = ParseDecimal(v.upRateFast);
  s.upRateInterleaved = ParseDecimal(v.upRateInterleaved);
  if (reading.lineRead) {
    s.downNoiseMargin = ParseDecimal(v.downNoiseMargin);
    s.upNoiseMargin = ParseDecimal(v.upNoiseMargin);
    s.downAttenuation = ParseDecimal(v.downAttenuation);
    s.upAttenuation = ParseDecimal(v.upAttenuation);
    s.downOutputPower = ParseDecimal(v.downOutputPower);
    s.upOutputPower = ParseDecimal(v.upOutputPower);
  }
  s.txPackets = ParseCount(v.txPackets);
  s.rxGoodPackets = ParseCount(v.rxGoodPackets);
  s.rxBadPackets = ParseCount(v.rxBadPackets);
  return s;
}

}  // namespace quorvik
