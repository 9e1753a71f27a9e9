#include "platform/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <random>

namespace quorvik {
namespace {

constexpr int kNameAttempts = 100;

std::string Why(int error) {
  return std::strerror(error);
}

// A new file beside `file`, created exclusively so that no other file is
// ever opened or truncated; -1 with errno set when none could be made.
int CreateTemporary(const std::filesystem::path& file, bool ownerOnly, std::string& name) {
  std::random_device seed;
  std::mt19937 random(seed());
  const std::filesystem::path dir = file.parent_path().empty() ? "." : file.parent_path();
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    name = (dir / ("." + file.filename().string() + ".tmp-" + std::to_string(random() % 1000000)))
               .string();
    const int fd =
        ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, ownerOnly ? 0600 : 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::filesystem::path DirectoryOf(const std::filesystem::path& file) {
  return file.parent_path().empty() ? "." : file.parent_path();
}

// What stands at `file` when it is no regular file: it is never replaced.
// Empty for a regular file or a new name.
std::string NotAFile(const std::filesystem::path& file) {
  struct stat st {};
  if (::lstat(file.c_str(), &st) != 0) return {};
  if (S_ISREG(st.st_mode)) return {};
  if (S_ISLNK(st.st_mode)) return "it is a symbolic link";
  if (S_ISDIR(st.st_mode)) return "it is a directory";
  return "it is not a regular file";
}

bool CannotMakeFileIn(int error) {
  return error == EACCES || error == EPERM || error == EROFS || error == ENOENT;
}

}  // namespace

std::string WholeFileUnwritable(const std::filesystem::path& file) {
  const std::string cannot = "cannot write " + file.string() + ": ";
  if (const std::string what = NotAFile(file); !what.empty()) return cannot + what;
  const std::filesystem::path dir = DirectoryOf(file);
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return cannot + "no directory " + dir.string();
  std::string probe;
  const int fd = CreateTemporary(file, true, probe);
  if (fd < 0) {
    return cannot + "its directory " + dir.string() + " cannot be written (" + Why(errno) + ")";
  }
  ::close(fd);
  ::unlink(probe.c_str());
  return {};
}

bool WriteWholeFile(const std::filesystem::path& file, std::string_view bytes, bool ownerOnly,
                    std::string& error) {
  const std::string target = file.string();
  if (const std::string what = NotAFile(file); !what.empty()) {
    error = "cannot write " + target + ": " + what;
    return false;
  }
  std::string temporary;
  const int fd = CreateTemporary(file, ownerOnly, temporary);
  if (fd < 0) {
    const int saved = errno;
    error = CannotMakeFileIn(saved)
                ? "cannot write " + target + ": its directory " + DirectoryOf(file).string() +
                      " cannot be written (" + Why(saved) + ")"
                : "cannot create a file beside " + target + ": " + Why(saved);
    return false;
  }
  // The umask may only take bits away; owner-only is made sure of here.
  bool ok = !ownerOnly || ::fchmod(fd, 0600) == 0;
  ok = ok && WriteAll(fd, bytes) && ::fsync(fd) == 0;
  int saved = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    saved = errno;
  }
  if (ok && ::rename(temporary.c_str(), target.c_str()) != 0) {
    ok = false;
    saved = errno;
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    error = "cannot write " + target + ": " + Why(saved);
    return false;
  }
  // The rename itself reaches the disk with the directory.
  const std::filesystem::path dir = DirectoryOf(file);
  const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, std::size_t maxBytes,
                                         std::string& error) {
  const std::string cannot = "cannot read " + file.string();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = cannot + (std::filesystem::exists(file, ec) ? " (it is not a regular file)" : "");
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = cannot;
    return std::nullopt;
  }
  std::string text;
  char buffer[4096];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (text.size() > maxBytes) {
      error = file.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
      return std::nullopt;
    }
  }
  if (in.bad()) {
    error = cannot;
    return std::nullopt;
  }
  return text;
}

}  // namespace quorvik
