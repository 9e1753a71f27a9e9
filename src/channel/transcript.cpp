#include "channel/transcript.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iostream>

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
    : Transcript(file, maxBytes, std::cerr) {}

Transcript::Transcript(const std::filesystem::path& file, std::size_t maxBytes,
                       std::ostream& errors)
    : file_(file), errors_(errors), maxBytes_(maxBytes) {
  Open();
}

Transcript::~Transcript() {
  if (fd_ >= 0) ::close(fd_);
}

void Transcript::Open() {
  auto fail = [&](std::string why) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    error_ = std::move(why);
  };
  struct stat before {};
  if (::stat(file_.c_str(), &before) != 0) {
    if (errno != ENOENT) return fail(std::strerror(errno));
    // A new file, made here and nowhere else (O_EXCL: not through a link).
    fd_ = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_ < 0) return fail(std::strerror(errno));
    // The umask may have taken bits away; the file is ours.
    if (::fchmod(fd_, 0600) != 0) return fail(std::strerror(errno));
    return;
  }
  // Anything but a regular file is left as it is: opening a device or a
  // pipe may already do something, and its mode is everyone's.
  if (!S_ISREG(before.st_mode)) return fail("it is not a regular file");
  fd_ = ::open(file_.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) return fail(std::strerror(errno));
  struct stat opened {};
  // It may have been swapped for something else since it was looked at.
  if (::fstat(fd_, &opened) != 0) return fail(std::strerror(errno));
  if (!S_ISREG(opened.st_mode)) return fail("it is not a regular file");
  if (opened.st_uid == ::geteuid() && (opened.st_mode & 07777) != 0600 &&
      ::fchmod(fd_, 0600) != 0) {
    return fail(std::strerror(errno));
  }
  if (::ftruncate(fd_, 0) != 0) return fail(std::strerror(errno));
  const int flags = ::fcntl(fd_, F_GETFL);
  if (flags < 0 || ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    return fail(std::strerror(errno));
  }
}

long Transcript::WriteSome(int fd, const char* bytes, std::size_t size) {
  return static_cast<long>(::write(fd, bytes, size));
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
  if (fd_ < 0 || cut_ || failed_) return;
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
    const long n = WriteSome(fd_, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Said once; the session goes on without its transcript.
      failed_ = true;
      errors_ << "The transcript " << EscapeBytes(file_.string())
              << " ends here: it cannot be written (" << std::strerror(n < 0 ? errno : EIO)
              << ").\n"
              << std::flush;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  written_ += done;
  return true;
}

}  // namespace quorvik
