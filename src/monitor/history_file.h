// HistoryFile: the ADSL line's history kept in a CSV file that lasts from
// one run to the next (quorvik-cli monitor --history FILE, and the desktop
// window's own file in the XDG data directory).
//
// The file holds the header kLineCsvHeader, then one row per sample
// (LineCsvRow, "\r\n" after each), oldest first. Append writes the header
// when the file is new or empty, and each row in one write to the file's
// end: a row is there whole or not at all (a short write is cut off
// again). A file whose last line was left without its line end (a crash
// mid-write by an older writer) gets one first, so that the new row stands
// on a line of its own. Load skips every line that is not a row (the
// header, a damaged or cut-off line) and counts it; nothing in the file
// makes it fail.
//
// The file is bounded: once its samples span more than kKeepDays calendar
// days (UTC), the oldest whole days are dropped (the file is rewritten
// through a temporary file and a rename, damaged lines left out), so that
// the newest kKeepDays days remain.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "monitor/line_sample.h"

namespace quorvik {

class HistoryFile {
 public:
  static constexpr std::int64_t kKeepDays = 90;
  static constexpr std::int64_t kDayMs = 24 * 60 * 60 * 1000;

  explicit HistoryFile(std::filesystem::path path);
  ~HistoryFile();
  HistoryFile(const HistoryFile&) = delete;
  HistoryFile& operator=(const HistoryFile&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // Appends the sample's row. False with `error` set (the file and the
  // system's reason) when it was not written; the next call tries again.
  bool Append(const LineSample& sample, std::string& error);

  struct Loaded {
    std::vector<LineSample> samples;  // in file order
    std::size_t skipped = 0;          // lines that were no row (the header aside)
    std::string error;                // set when the file exists and cannot be read
  };
  // Every row of the file; a missing file is an empty history.
  static Loaded Load(const std::filesystem::path& path);
  // The same, each row handed to `row` in file order instead of kept
  // (Loaded::samples stays empty): a long history is read without a second
  // copy of it.
  static Loaded Read(const std::filesystem::path& path,
                     const std::function<void(const LineSample&)>& row);

  // $XDG_DATA_HOME/Velmar/Quorvik/line-history.csv, with ~/.local/share
  // for an unset or empty XDG_DATA_HOME.
  static std::filesystem::path DefaultPath();

 private:
  bool Open(std::string& error);
  void Close();
  // Drops the oldest whole days so that the day of newestMs and the
  // kKeepDays - 1 days before it remain.
  bool DropOldDays(std::int64_t newestMs, std::string& error);

  std::filesystem::path path_;
  int fd_ = -1;
  // The day (since the epoch, UTC) of the file's oldest row; unset while
  // not known (file not opened yet) or the file holds none.
  std::optional<std::int64_t> oldestDay_;
};

}  // namespace quorvik
