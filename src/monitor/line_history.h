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
// down". SeriesBetween() thins a long stretch for drawing, and
// DownMoments() tells when the line went down.
//
// A history kept in a file (KeepInFile: the desktop window's, in the XDG
// data directory) lasts beyond the session: every sample added is also
// appended to the file (a failure is kept in fileError() and never stops
// the page), the samples of earlier runs are loaded from it the first time
// the history is looked at (the History window opening), and the history
// then holds up to HistoryFile::kKeepDays days.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "monitor/history_file.h"
#include "monitor/line_sample.h"
#include "ui/chart.h"

namespace quorvik {

class LineHistory : public ChartSource {
 public:
  // Milliseconds since the Unix epoch.
  using WallClock = std::function<std::int64_t()>;

  static constexpr std::int64_t kKeepMs = 2 * 60 * 60 * 1000;
  static constexpr std::size_t kMaxSamples = 10000;
  // Kept in a file: 90 days, and as many samples as 90 days of 2 s reads.
  static constexpr std::int64_t kFileKeepMs = HistoryFile::kKeepDays * HistoryFile::kDayMs;
  static constexpr std::size_t kFileMaxSamples = 90 * 24 * 60 * 30;
  static constexpr const char* kCsvHeader = kLineCsvHeader;

  using Sample = LineSample;

  // The texts of one refresh as the page shows them. A rate is the fast
  // channel's when that is non-zero, else the interleaved one's.
  struct Reading {
    std::string downRateFast, downRateInterleaved, upRateFast, upRateInterleaved;
    std::string downNoiseMargin, upNoiseMargin;
  };

  explicit LineHistory(WallClock wallClock = SystemWallClock);
  ~LineHistory() override;

  // Keeps the history in `file` too (see above).
  void KeepInFile(const std::filesystem::path& file);
  // The last append that failed, with its reason; empty after one worked.
  const std::string& fileError() const { return fileError_; }
  // Lines of the file that were no sample, at the load.
  std::size_t skippedLines() const { return skipped_; }

  // A sample at the wall clock's time from the texts; non-numeric texts
  // (empty, "N/A", ...) give absent values.
  void AddLineUp(const Reading& reading);
  void AddIdle();
  void Add(Sample sample);

  const std::deque<Sample>& samples() const {
    Load();
    return samples_;
  }

  // ChartSource
  std::string Title() const override;
  std::string NothingToShow() const override { return "Line down"; }
  std::vector<ChartSeries> Series() const override;
  std::string Csv() const override;
  std::optional<std::pair<std::int64_t, std::int64_t>> Extent() const override;
  std::vector<ChartSeries> SeriesBetween(std::int64_t fromMs, std::int64_t toMs,
                                         std::size_t maxPoints) const override;
  std::vector<std::int64_t> DownMoments(std::int64_t fromMs, std::int64_t toMs) const override;

  // A decimal number making up the whole text ("12", "-3.5"), else absent.
  static std::optional<double> ParseNumber(const std::string& text);
  // "2026-01-02T03:04:05.678Z".
  static std::string IsoUtc(std::int64_t unixMs);
  static std::int64_t SystemWallClock();

 private:
  // The samples of earlier runs from the file, once.
  void Load() const;
  void Trim();

  WallClock wallClock_;
  mutable std::deque<Sample> samples_;
  std::int64_t keepMs_ = kKeepMs;
  std::size_t maxSamples_ = kMaxSamples;
  std::unique_ptr<HistoryFile> file_;
  mutable bool loaded_ = true;
  std::size_t appendedBeforeLoad_ = 0;  // rows this history wrote to the file before Load
  mutable std::size_t skipped_ = 0;
  std::string fileError_;
};

}  // namespace quorvik
