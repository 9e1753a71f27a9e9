#include "monitor/history_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "platform/whole_file.h"

namespace quorvik {

namespace {

std::int64_t DayOf(std::int64_t unixMs) {
  const std::int64_t q = unixMs / HistoryFile::kDayMs;
  return (unixMs % HistoryFile::kDayMs != 0 && unixMs < 0) ? q - 1 : q;
}

std::string Reason(const std::filesystem::path& path, const char* what) {
  return "cannot " + std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

// Writes all of data at the end of the file, or nothing: a short write is
// cut off again.
bool WriteAllAtEnd(int fd, const std::string& data) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return false;
  const off_t before = st.st_size;
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int saved = errno;
      if (done > 0) (void)!::ftruncate(fd, before);
      errno = saved != 0 ? saved : ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// A last line without its line end was cut off mid-write (by a crash): it
// is removed, so that it cannot pass for a row once something follows it.
bool CutOffUnfinishedLine(int fd, off_t size) {
  char last = '\n';
  if (::pread(fd, &last, 1, size - 1) != 1) return false;
  if (last == '\n') return true;
  constexpr off_t kLookBack = 4096;
  const off_t from = size > kLookBack ? size - kLookBack : 0;
  std::string tail(static_cast<std::size_t>(size - from), '\0');
  if (::pread(fd, tail.data(), tail.size(), from) != static_cast<ssize_t>(tail.size()))
    return false;
  const std::size_t newline = tail.rfind('\n');
  const off_t keep = newline == std::string::npos ? from : from + static_cast<off_t>(newline) + 1;
  return ::ftruncate(fd, keep) == 0;
}

}  // namespace

HistoryFile::HistoryFile(std::filesystem::path path) : path_(std::move(path)) {}

HistoryFile::~HistoryFile() {
  Close();
}

void HistoryFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool HistoryFile::Open(std::string& error) {
  if (fd_ >= 0) return true;
  std::error_code ec;
  if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
  fd_ = ::open(path_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    error = Reason(path_, "open");
    return false;
  }
  // The oldest row there, for the bound.
  oldestDay_.reset();
  std::ifstream in(path_, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (const std::optional<LineSample> row = ParseLineCsvRow(line)) {
      oldestDay_ = DayOf(row->unixMs);
      break;
    }
  }
  return true;
}

bool HistoryFile::Append(const LineSample& sample, std::string& error) {
  if (!Open(error)) return false;
  const std::int64_t day = DayOf(sample.unixMs);
  if (oldestDay_ && day - *oldestDay_ >= kKeepDays) {
    if (!DropOldDays(sample.unixMs, error)) return false;
    if (!Open(error)) return false;
  }
  struct stat st {};
  if (::fstat(fd_, &st) != 0) {
    error = Reason(path_, "read the size of");
    return false;
  }
  if (st.st_size > 0 && !CutOffUnfinishedLine(fd_, st.st_size)) {
    error = Reason(path_, "repair the last line of");
    return false;
  }
  if (::fstat(fd_, &st) != 0) {
    error = Reason(path_, "read the size of");
    return false;
  }
  std::string data;
  if (st.st_size == 0) data = std::string(kLineCsvHeader) + "\r\n";
  data += LineCsvRow(sample) + "\r\n";
  if (!WriteAllAtEnd(fd_, data)) {
    error = Reason(path_, "write to");
    // Opened afresh next time: the file may have been replaced meanwhile.
    Close();
    return false;
  }
  if (!oldestDay_ || day < *oldestDay_) oldestDay_ = day;
  return true;
}

bool HistoryFile::DropOldDays(std::int64_t newestMs, std::string& error) {
  const std::int64_t firstKept = DayOf(newestMs) - (kKeepDays - 1);
  std::ifstream in(path_, std::ios::binary);
  if (!in) {
    error = Reason(path_, "read");
    return false;
  }
  std::string kept = std::string(kLineCsvHeader) + "\r\n";
  std::string line;
  std::optional<std::int64_t> oldest;
  while (std::getline(in, line)) {
    const std::optional<LineSample> row = ParseLineCsvRow(line);
    if (!row || DayOf(row->unixMs) < firstKept) continue;
    if (!oldest) oldest = DayOf(row->unixMs);
    if (line.empty() || line.back() != '\r') line += '\r';
    kept += line;
    kept += '\n';
  }
  in.close();
  if (!WriteWholeFile(path_, kept, false, error)) return false;
  Close();
  return true;
}

HistoryFile::Loaded HistoryFile::Load(const std::filesystem::path& path) {
  std::vector<LineSample> samples;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    // A row is about 45 bytes.
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
      samples.reserve(static_cast<std::size_t>(st.st_size / 40) + 16);
    }
    ::close(fd);
  }
  Loaded loaded = Read(path, [&samples](const LineSample& s) { samples.push_back(s); });
  loaded.samples = std::move(samples);
  return loaded;
}

HistoryFile::Loaded HistoryFile::Read(const std::filesystem::path& path,
                                      const std::function<void(const LineSample&)>& row) {
  Loaded loaded;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) loaded.error = Reason(path, "read");
    return loaded;
  }
  // Read in large blocks and cut into lines here: a few million rows load
  // in well under a second.
  std::string pending;
  std::vector<char> block(1 << 20);
  bool first = true;
  const auto take = [&](std::string_view line) {
    if (first) {
      first = false;
      std::string_view bare = line;
      if (!bare.empty() && bare.back() == '\r') bare.remove_suffix(1);
      if (bare == kLineCsvHeader) return;
    }
    if (const std::optional<LineSample> sample = ParseLineCsvRow(line)) {
      row(*sample);
    } else {
      ++loaded.skipped;
    }
  };
  while (true) {
    const ssize_t n = ::read(fd, block.data(), block.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      loaded.error = Reason(path, "read");
      break;
    }
    if (n == 0) break;
    std::string_view chunk(block.data(), static_cast<std::size_t>(n));
    std::size_t start = 0;
    while (true) {
      const std::size_t end = chunk.find('\n', start);
      if (end == std::string_view::npos) {
        pending.append(chunk.substr(start));
        break;
      }
      if (!pending.empty()) {
        pending.append(chunk.substr(start, end - start));
        take(pending);
        pending.clear();
      } else {
        take(chunk.substr(start, end - start));
      }
      start = end + 1;
    }
  }
  ::close(fd);
  // A last line without its line end was cut off mid-write: not a row.
  if (!pending.empty()) ++loaded.skipped;
  return loaded;
}

std::filesystem::path HistoryFile::DefaultPath() {
  std::filesystem::path base;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && *xdg != '\0') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = std::filesystem::path(home != nullptr ? home : ".") / ".local" / "share";
  }
  return base / "Velmar" / "Quorvik" / "line-history.csv";
}

}  // namespace quorvik
