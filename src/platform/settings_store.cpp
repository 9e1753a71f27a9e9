#include "platform/settings_store.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <system_error>
#include <vector>

#include "platform/escape.h"
#include "platform/ini_text.h"

namespace quorvik {

namespace {

using ini::EscapedKey;
using ini::EscapedValue;
using ini::GroupOf;
using ini::IsComment;
using ini::IsKeyLine;
using ini::Trimmed;
using ini::UnescapedValue;

constexpr std::string_view kGeneralGroup = "General";

// What reading the file found.
struct FileRead {
  enum class State { kLines, kMissing, kDamaged, kUnreadable } state = State::kMissing;
  std::vector<std::string> lines;
  std::string reason;  // for kUnreadable
};

std::string ErrnoText(int error) {
  return std::error_code(error, std::generic_category()).message();
}

// The file's lines, or why there are none: missing, damaged (a NUL byte,
// more than kMaxSettingsBytes) or unreadable (not a regular file, an error).
// A file too large is never loaded whole: at most one byte past the limit
// is read.
FileRead ReadSettingsFile(const std::filesystem::path& file) {
  FileRead read;
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(file, error);
  if (status.type() == std::filesystem::file_type::not_found) return read;
  read.state = FileRead::State::kUnreadable;
  if (error) {
    read.reason = error.message();
    return read;
  }
  if (status.type() != std::filesystem::file_type::regular) {
    read.reason = "it is not a regular file";
    return read;
  }
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error) {
    read.reason = error.message();
    return read;
  }
  if (size > IniSettingsStore::kMaxSettingsBytes) {
    read.state = FileRead::State::kDamaged;
    return read;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    read.reason = ErrnoText(errno);
    return read;
  }
  std::string text(IniSettingsStore::kMaxSettingsBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (in.bad()) {
    read.reason = "it cannot be read";
    return read;
  }
  text.resize(static_cast<std::size_t>(in.gcount()));
  // It may have grown since its size was taken.
  if (text.size() > IniSettingsStore::kMaxSettingsBytes || text.find('\0') != std::string::npos) {
    read.state = FileRead::State::kDamaged;
    return read;
  }
  read.state = FileRead::State::kLines;
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(begin, end - begin);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    read.lines.push_back(std::move(line));
    begin = end + 1;
  }
  return read;
}

// Renames `from` to `to` unless `to` exists: an older damaged file is kept
// too. False with errno set otherwise (EEXIST when `to` is taken).
bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without that flag: a hard link fails just as well when
  // the name is taken.
  if (link(from.c_str(), to.c_str()) != 0) return false;
  unlink(from.c_str());
  return true;
}

// Temporary files are named FILE.PID.XXXXXX, so that one left behind by a
// write that was killed can be told from one that a running process is
// still writing: the process that made it is gone.
std::string TemporaryPrefix(const std::filesystem::path& file, pid_t pid) {
  return file.filename().string() + "." + std::to_string(pid) + ".";
}

bool IsStaleTemporary(const std::string& name, const std::filesystem::path& file) {
  const std::string base = file.filename().string() + ".";
  if (name.size() <= base.size() + 7 || name.compare(0, base.size(), base) != 0) return false;
  const std::string rest = name.substr(base.size());  // PID.XXXXXX
  const std::size_t dot = rest.find('.');
  if (dot == 0 || dot == std::string::npos || rest.size() - dot - 1 != 6) return false;
  long pid = 0;
  for (std::size_t i = 0; i < dot; ++i) {
    if (rest[i] < '0' || rest[i] > '9' || pid > 100000000) return false;
    pid = pid * 10 + (rest[i] - '0');
  }
  if (pid == getpid()) return true;  // an earlier write of this process that failed
  return pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Removes the temporary files that killed writes left beside the file.
void RemoveStaleTemporaries(const std::filesystem::path& file) {
  std::error_code error;
  const std::filesystem::path dir = file.parent_path().empty() ? "." : file.parent_path();
  for (std::filesystem::directory_iterator it(dir, error), end; !error && it != end;
       it.increment(error)) {
    if (IsStaleTemporary(it->path().filename().string(), file)) {
      std::filesystem::remove(it->path(), error);
      error.clear();
    }
  }
}

// Empty on success, else why the file could not be written.
std::string WriteAtomically(const std::filesystem::path& file, const std::string& text) {
  std::error_code error;
  const std::filesystem::path dir = file.parent_path();
  if (!dir.empty()) {
    std::filesystem::create_directories(dir, error);
    if (error) return "cannot make the folder " + dir.string() + ": " + error.message();
  }
  RemoveStaleTemporaries(file);
  std::string pattern =
      (file.parent_path() / (TemporaryPrefix(file, getpid()) + "XXXXXX")).string();
  const int fd = mkstemp(pattern.data());
  if (fd < 0)
    return "cannot make a file in " + (dir.empty() ? "." : dir.string()) + ": " + ErrnoText(errno);
  std::size_t done = 0;
  std::string reason;
  while (reason.empty() && done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (!(n < 0 && errno == EINTR)) {
      reason = ErrnoText(n < 0 ? errno : EIO);
    }
  }
  if (reason.empty() && (fchmod(fd, 0600) != 0 || fsync(fd) != 0)) reason = ErrnoText(errno);
  if (close(fd) != 0 && reason.empty()) reason = ErrnoText(errno);
  if (reason.empty() && std::rename(pattern.c_str(), file.c_str()) != 0) reason = ErrnoText(errno);
  if (!reason.empty()) {
    unlink(pattern.c_str());
    return reason;
  }
  const int dirFd = open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    fsync(dirFd);
    close(dirFd);
  }
  return {};
}

}  // namespace

std::string KeptAsideText(const SettingsKeptAside& kept) {
  return "The settings file " + kept.file.string() +
         " was damaged (more than 64 KB, or a NUL byte in it). It is kept as " +
         kept.aside.string() + "; a fresh one is written when the router address is next saved.";
}

IniSettingsStore::IniSettingsStore(std::filesystem::path file)
    : IniSettingsStore(std::move(file), std::cerr) {}

IniSettingsStore::IniSettingsStore(std::filesystem::path file, std::ostream& notices)
    : file_(std::move(file)), notices_(notices) {}

std::filesystem::path IniSettingsStore::DefaultPath() {
  std::filesystem::path base;
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg != nullptr && *xdg != '\0') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = std::filesystem::path(home != nullptr ? home : ".") / ".config";
  }
  return base / "Velmar" / "Quorvik.conf";
}

std::optional<std::string> IniSettingsStore::ReadValue(std::string_view name) {
  const FileRead read = ReadSettingsFile(file_);
  if (read.state == FileRead::State::kDamaged) KeepDamagedFileAside();
  if (read.state != FileRead::State::kLines) return std::nullopt;
  const std::vector<std::string>& lines = read.lines;
  const std::string key = EscapedKey(name);
  // Keys before any group header belong to the general group, as in Qt.
  bool inGeneral = true;
  for (const std::string& line : lines) {
    if (const auto group = GroupOf(line)) {
      inGeneral = *group == kGeneralGroup;
      continue;
    }
    std::string_view raw;
    if (inGeneral && !IsComment(line) && IsKeyLine(line, key, &raw)) return UnescapedValue(raw);
  }
  return std::nullopt;
}

SettingsWrite IniSettingsStore::WriteValue(std::string_view name, std::string_view value) {
  FileRead read = ReadSettingsFile(file_);
  if (read.state == FileRead::State::kUnreadable) {
    return {file_.string(), "the file is there but cannot be read (" + read.reason + ")"};
  }
  if (read.state == FileRead::State::kDamaged) {
    if (std::optional<std::string> reason = KeepDamagedFileAside())
      return {file_.string(), *reason};
  }
  std::vector<std::string>& lines = read.lines;
  const std::string key = EscapedKey(name);
  const std::string entry = key + "=" + EscapedValue(value);

  // Replace the key where it stands, or add it at the end of the general
  // group (which goes first when the file has none).
  bool inGeneral = true;
  bool replaced = false;
  std::optional<std::size_t> generalEnd;
  bool sawGeneralHeader = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (const auto group = GroupOf(lines[i])) {
      if (inGeneral && sawGeneralHeader) generalEnd = i;
      inGeneral = *group == kGeneralGroup;
      sawGeneralHeader = sawGeneralHeader || inGeneral;
      continue;
    }
    if (inGeneral && !IsComment(lines[i]) && IsKeyLine(lines[i], key, nullptr)) {
      lines[i] = entry;
      replaced = true;
      break;
    }
  }
  if (!replaced) {
    if (sawGeneralHeader) {
      std::size_t at = generalEnd.value_or(lines.size());
      while (at > 0 && Trimmed(lines[at - 1]).empty()) --at;  // before the blank line
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), entry);
    } else {
      std::vector<std::string> head = {"[General]", entry};
      if (!lines.empty()) head.push_back("");
      lines.insert(lines.begin(), head.begin(), head.end());
    }
  }

  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return {file_.string(), WriteAtomically(file_, text)};
}

std::optional<std::string> IniSettingsStore::KeepDamagedFileAside() {
  constexpr int kNames = 100;
  for (int n = 0; n < kNames; ++n) {
    std::filesystem::path aside = file_;
    aside += n == 0 ? ".damaged" : ".damaged." + std::to_string(n);
    if (RenameNoReplace(file_, aside)) {
      keptAside_ = SettingsKeptAside{file_, aside};
      notices_ << EscapeBytes(KeptAsideText(*keptAside_)) << '\n' << std::flush;
      return std::nullopt;
    }
    if (errno != EEXIST) {
      return "the file is damaged and cannot be moved aside to " + aside.string() + " (" +
             ErrnoText(errno) + ")";
    }
  }
  return "the file is damaged and every name to move it aside to is taken";
}

std::optional<std::string> MemorySettingsStore::ReadValue(std::string_view name) {
  const auto found = values.find(name);
  if (found == values.end()) return std::nullopt;
  return found->second;
}

SettingsWrite MemorySettingsStore::WriteValue(std::string_view name, std::string_view value) {
  if (failWrites) return {"(the settings in memory)", "writes are set to fail"};
  values[std::string(name)] = std::string(value);
  return {};
}

}  // namespace quorvik
