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

namespace quorvik {

namespace {

constexpr std::string_view kGeneralGroup = "General";

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

void AppendUtf8(std::string& out, unsigned code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xc0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3f));
  } else {
    code = std::min(code, 0xffffu);
    out += static_cast<char>(0xe0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (code & 0x3f));
  }
}

// A key as Qt writes it in an INI file: letters, digits and "-_." stand as
// they are, "/" becomes "\", every other byte is percent-encoded.
std::string EscapedKey(std::string_view name) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string key;
  for (char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '_' || c == '.') {
      key += ch;
    } else if (c == '/') {
      key += '\\';
    } else {
      key += '%';
      key += kHex[c >> 4];
      key += kHex[c & 15];
    }
  }
  return key;
}

// A string value as Qt writes it: "@" doubled at the start, escapes for
// backslash, quote and control bytes, and double quotes around a value that
// holds ";", "," or "=" or starts or ends with a space.
std::string EscapedValue(std::string_view value) {
  static const char kHex[] = "0123456789abcdef";
  std::string body;
  if (!value.empty() && value.front() == '@') body += '@';
  bool needsQuotes = false;
  bool escapeNextIfHex = false;
  for (char ch : value) {
    const auto c = static_cast<unsigned char>(ch);
    if (ch == ';' || ch == ',' || ch == '=') needsQuotes = true;
    if (escapeNextIfHex && HexDigitValue(ch) >= 0) {
      body += "\\x";
      body += kHex[c >> 4];
      body += kHex[c & 15];
      continue;
    }
    escapeNextIfHex = false;
    switch (ch) {
      case '\a':
        body += "\\a";
        break;
      case '\b':
        body += "\\b";
        break;
      case '\f':
        body += "\\f";
        break;
      case '\n':
        body += "\\n";
        break;
      case '\r':
        body += "\\r";
        break;
      case '\t':
        body += "\\t";
        break;
      case '\v':
        body += "\\v";
        break;
      case '"':
      case '\\':
        body += '\\';
        body += ch;
        break;
      default:
        if (c < 0x20) {
          body += "\\x";
          if (c >= 0x10) body += kHex[c >> 4];
          body += kHex[c & 15];
          escapeNextIfHex = true;
        } else {
          body += ch;
        }
    }
  }
  if (needsQuotes || (!body.empty() && (body.front() == ' ' || body.back() == ' '))) {
    return '"' + body + '"';
  }
  return body;
}

// Reads back a value Qt wrote: quotes, escapes, a ";" comment, and commas
// outside quotes (which make a list, not a string: nullopt).
std::optional<std::string> UnescapedValue(std::string_view raw) {
  raw = Trimmed(raw);
  std::string text;
  std::size_t kept = 0;  // length up to the last byte that is no plain space
  bool inQuotes = false;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const char ch = raw[i];
    if (ch == '"') {
      inQuotes = !inQuotes;
      kept = text.size();
      continue;
    }
    if (!inQuotes && ch == ';') break;
    if (!inQuotes && ch == ',') return std::nullopt;
    if (ch != '\\') {
      text += ch;
      if (inQuotes || !IsSpace(ch)) kept = text.size();
      continue;
    }
    if (++i >= raw.size()) break;
    const char e = raw[i];
    switch (e) {
      case 'a':
        text += '\a';
        break;
      case 'b':
        text += '\b';
        break;
      case 'f':
        text += '\f';
        break;
      case 'n':
        text += '\n';
        break;
      case 'r':
        text += '\r';
        break;
      case 't':
        text += '\t';
        break;
      case 'v':
        text += '\v';
        break;
      case 'x': {
        unsigned code = 0;
        while (i + 1 < raw.size() && HexDigitValue(raw[i + 1]) >= 0) {
          code = std::min(code * 16 + static_cast<unsigned>(HexDigitValue(raw[++i])), 0x10ffffu);
        }
        AppendUtf8(text, code);
        break;
      }
      default:
        if (e >= '0' && e <= '7') {
          unsigned code = static_cast<unsigned>(e - '0');
          while (i + 1 < raw.size() && raw[i + 1] >= '0' && raw[i + 1] <= '7') {
            code = std::min(code * 8 + static_cast<unsigned>(raw[++i] - '0'), 0x10ffffu);
          }
          AppendUtf8(text, code);
        } else {
          text += e;  // \" \' \\ \? and anything else stand for the byte itself
        }
    }
    kept = text.size();
  }
  text.resize(kept);
  if (text.rfind("@@", 0) == 0) return text.substr(1);
  if (text.rfind("@ByteArray(", 0) == 0 && text.back() == ')') {
    return text.substr(11, text.size() - 12);
  }
  if (!text.empty() && text.front() == '@') return std::nullopt;  // another type
  return text;
}

std::optional<std::string_view> GroupOf(std::string_view line) {
  line = Trimmed(line);
  if (line.size() < 2 || line.front() != '[' || line.back() != ']') return std::nullopt;
  return line.substr(1, line.size() - 2);
}

bool IsKeyLine(std::string_view line, std::string_view key, std::string_view* rawValue) {
  const std::size_t eq = line.find('=');
  if (eq == std::string_view::npos || Trimmed(line.substr(0, eq)) != key) return false;
  if (rawValue) *rawValue = line.substr(eq + 1);
  return true;
}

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

bool IsComment(std::string_view line) {
  line = Trimmed(line);
  return !line.empty() && (line.front() == ';' || line.front() == '#');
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
