#include "monitor/line_history.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <utility>

namespace quorvik {

namespace {

std::optional<double> RateOfTexts(const std::string& fast, const std::string& interleaved) {
  return RateOf(ParseDecimal(fast), ParseDecimal(interleaved));
}

bool EarlierThan(const LineSample& s, std::int64_t ms) {
  return s.unixMs < ms;
}

}  // namespace

LineHistory::LineHistory(WallClock wallClock) : wallClock_(std::move(wallClock)) {}

LineHistory::~LineHistory() = default;

void LineHistory::KeepInFile(const std::filesystem::path& file) {
  file_ = std::make_unique<HistoryFile>(file);
  keepMs_ = kFileKeepMs;
  maxSamples_ = kFileMaxSamples;
  loaded_ = false;
}

void LineHistory::Load() const {
  if (loaded_) return;
  loaded_ = true;
  // The samples this session added before the load are the file's last
  // rows already: they are dropped from what is read, and the session's own
  // (which also hold any the file did not take) join after the rest.
  std::deque<Sample> earlier;
  const HistoryFile::Loaded read =
      HistoryFile::Read(file_->path(), [&](const Sample& s) { earlier.push_back(s); });
  earlier.erase(
      earlier.end() - static_cast<std::ptrdiff_t>(std::min(appendedBeforeLoad_, earlier.size())),
      earlier.end());
  const auto byTime = [](const Sample& a, const Sample& b) { return a.unixMs < b.unixMs; };
  const bool inOrder = std::is_sorted(earlier.begin(), earlier.end(), byTime);
  skipped_ = read.skipped;
  // A wall clock set back leaves rows out of order; the chart needs them in.
  if (!inOrder) std::stable_sort(earlier.begin(), earlier.end(), byTime);
  // The session's samples are later than the file's: a row from a clock
  // set back goes where its time puts it.
  for (Sample& s : samples_) {
    if (earlier.empty() || earlier.back().unixMs <= s.unixMs) {
      earlier.push_back(std::move(s));
    } else {
      earlier.insert(std::upper_bound(earlier.begin(), earlier.end(), s, byTime), std::move(s));
    }
  }
  samples_.swap(earlier);
  if (samples_.empty()) return;
  const std::int64_t newest = samples_.back().unixMs;
  const auto keepFrom =
      std::lower_bound(samples_.begin(), samples_.end(), newest - keepMs_, EarlierThan);
  samples_.erase(samples_.begin(), keepFrom);
  if (samples_.size() > maxSamples_) {
    samples_.erase(samples_.begin(), samples_.end() - static_cast<std::ptrdiff_t>(maxSamples_));
  }
}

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
  if (file_) {
    if (file_->Append(sample, fileError_)) {
      fileError_.clear();
      if (!loaded_) ++appendedBeforeLoad_;
    }
  }
  const std::int64_t newest = sample.unixMs;
  if (samples_.empty() || samples_.back().unixMs <= newest) {
    samples_.push_back(std::move(sample));
  } else {
    // Kept in time order, for the chart's searches.
    const auto at =
        std::upper_bound(samples_.begin(), samples_.end(), newest,
                         [](std::int64_t ms, const Sample& s) { return ms < s.unixMs; });
    samples_.insert(at, std::move(sample));
  }
  while (samples_.size() > maxSamples_) samples_.pop_front();
  while (!samples_.empty() && newest - samples_.front().unixMs > keepMs_) samples_.pop_front();
}

std::string LineHistory::Title() const {
  return "DSL line history";
}

std::vector<ChartSeries> LineHistory::Series() const {
  Load();
  return SeriesBetween(std::numeric_limits<std::int64_t>::min(),
                       std::numeric_limits<std::int64_t>::max(),
                       std::numeric_limits<std::size_t>::max());
}

std::optional<std::pair<std::int64_t, std::int64_t>> LineHistory::Extent() const {
  Load();
  if (samples_.empty()) return std::nullopt;
  return std::make_pair(samples_.front().unixMs, samples_.back().unixMs);
}

std::vector<ChartSeries> LineHistory::SeriesBetween(std::int64_t fromMs, std::int64_t toMs,
                                                    std::size_t maxPoints) const {
  Load();
  std::vector<ChartSeries> series = {
      {"Downstream rate", "Kbps", {}},
      {"Upstream rate", "Kbps", {}},
      {"Downstream noise margin", "dB", {}},
      {"Upstream noise margin", "dB", {}},
  };
  const auto begin = std::lower_bound(samples_.begin(), samples_.end(), fromMs, EarlierThan);
  const auto end = std::upper_bound(samples_.begin(), samples_.end(), toMs,
                                    [](std::int64_t ms, const Sample& s) { return ms < s.unixMs; });
  const auto count = static_cast<std::size_t>(end - begin);
  constexpr std::optional<double> Sample::*kFields[] = {
      &Sample::downRate, &Sample::upRate, &Sample::downNoiseMargin, &Sample::upNoiseMargin};
  if (count <= maxPoints) {
    for (std::size_t i = 0; i < series.size(); ++i) {
      std::vector<ChartPoint>& points = series[i].points;
      for (auto it = begin; it != end; ++it) {
        const std::optional<double>& value = (*it).*kFields[i];
        if (value) {
          points.push_back({it->unixMs, *value, false});
        } else if (!points.empty() && !points.back().gap) {
          points.push_back({it->unixMs, 0, true});
        }
      }
    }
    return series;
  }
  // Thinned: per stretch of time, its lowest and highest reading in time
  // order; a stretch with a missing value ends the line there. One pass
  // over the samples for the four series.
  const std::size_t stretches = std::max<std::size_t>(1, maxPoints / 2);
  const std::int64_t first = begin->unixMs;
  const double perMs =
      double(stretches) / double(std::max<std::int64_t>(1, (end - 1)->unixMs - first + 1));
  struct Stretch {
    bool any = false;
    ChartPoint low, high;
  };
  Stretch open[4];
  for (ChartSeries& s : series) s.points.reserve(maxPoints + 16);
  const auto flush = [&](std::size_t i) {
    Stretch& st = open[i];
    if (!st.any) return;
    std::vector<ChartPoint>& points = series[i].points;
    const ChartPoint& a = st.low.unixMs <= st.high.unixMs ? st.low : st.high;
    const ChartPoint& b = st.low.unixMs <= st.high.unixMs ? st.high : st.low;
    points.push_back(a);
    if (b.unixMs != a.unixMs) points.push_back(b);
    st.any = false;
  };
  std::size_t current = 0;
  for (auto it = begin; it != end; ++it) {
    const auto stretch = static_cast<std::size_t>(double(it->unixMs - first) * perMs);
    if (stretch != current) {
      for (std::size_t i = 0; i < 4; ++i) flush(i);
      current = stretch;
    }
    for (std::size_t i = 0; i < 4; ++i) {
      const std::optional<double>& value = (*it).*kFields[i];
      Stretch& st = open[i];
      if (!value) {
        flush(i);
        std::vector<ChartPoint>& points = series[i].points;
        if (!points.empty() && !points.back().gap) points.push_back({it->unixMs, 0, true});
        continue;
      }
      if (!st.any) {
        st.low = st.high = {it->unixMs, *value, false};
        st.any = true;
      } else if (*value < st.low.value) {
        st.low = {it->unixMs, *value, false};
      } else if (*value > st.high.value) {
        st.high = {it->unixMs, *value, false};
      }
    }
  }
  for (std::size_t i = 0; i < 4; ++i) flush(i);
  return series;
}

std::vector<std::int64_t> LineHistory::DownMoments(std::int64_t fromMs, std::int64_t toMs) const {
  Load();
  std::vector<std::int64_t> moments;
  auto it = std::lower_bound(samples_.begin(), samples_.end(), fromMs, EarlierThan);
  bool wasUp = it != samples_.begin() && std::prev(it)->lineUp;
  for (; it != samples_.end() && it->unixMs <= toMs; ++it) {
    if (wasUp && !it->lineUp) moments.push_back(it->unixMs);
    wasUp = it->lineUp;
  }
  return moments;
}

std::string LineHistory::Csv() const {
  Load();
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
