#include "channel/transcript.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/escape.h"

namespace quorvik {

namespace {
// Local wall-clock time, ISO 8601 with milliseconds: 2026-12-24T01:02:03.456
std::string LocalTimestamp() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()) % 1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[40];
  const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  std::snprintf(text + n, sizeof text - n, ".%03d", static_cast<int>(ms.count()));
  return text;
}
}  // namespace

Transcript::Transcript(const std::filesystem::path& file, std::size_t maxBytes)
    : maxBytes_(maxBytes) {
  fd_ = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  // A file that was there already keeps its old permissions through open.
  if (fd_ >= 0 && ::fchmod(fd_, 0600) != 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

Transcript::~Transcript() {
  if (fd_ >= 0) ::close(fd_);
}

void Transcript::Sent(std::string_view bytes) {
  Record('>', EscapeBytes(bytes));
}

void Transcript::Received(std::string_view bytes) {
  Record('<', EscapeBytes(bytes));
}

void Transcript::Event(std::string_view text) {
  Record('*', EscapeBytes(text));
}

void Transcript::Record(char direction, std::string_view bytes) {
  if (fd_ < 0 || cut_) return;
  const std::string stamp = LocalTimestamp();
  std::string line = stamp + ' ' + direction + ' ' + std::string(bytes) + '\n';
  if (written_ + line.size() > maxBytes_) {
    cut_ = true;
    line = stamp + " * transcript cut: it reached its limit of " + std::to_string(maxBytes_) +
           " bytes\n";
  }
  Write(line);
}

bool Transcript::Write(const std::string& line) {
  std::size_t done = 0;
  while (done < line.size()) {
    const ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  written_ += done;
  return true;
}

}  // namespace quorvik
