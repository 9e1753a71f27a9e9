#include "frontends/text/login_inputs.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "platform/settings_store.h"

namespace quorvik {
namespace {

constexpr char kDefaultAddress[] = "192.168.1.1";
constexpr std::size_t kAddressBufferBytes = 16;
constexpr char kPasswordVariable[] = "QUORVIK_PASSWORD";

void StripLineEnd(std::string& text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
}

// The terminal, opened for the prompt and closed (echo restored) on leaving.
class Terminal {
 public:
  Terminal() : fd_(::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC)) {}
  ~Terminal() {
    if (fd_ >= 0) ::close(fd_);
  }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  bool ok() const { return fd_ >= 0 && ::isatty(fd_); }

  std::optional<std::string> ReadHidden(const std::string& prompt) {
    Write(prompt);
    termios saved{};
    const bool canHide = ::tcgetattr(fd_, &saved) == 0;
    if (canHide) {
      termios hidden = saved;
      hidden.c_lflag &= ~static_cast<tcflag_t>(ECHO);
      hidden.c_lflag |= ICANON;
      ::tcsetattr(fd_, TCSAFLUSH, &hidden);
    }
    std::string line;
    bool complete = false;
    char c = 0;
    while (::read(fd_, &c, 1) == 1) {
      if (c == '\n') {
        complete = true;
        break;
      }
      line += c;
    }
    if (canHide) ::tcsetattr(fd_, TCSAFLUSH, &saved);
    Write("\n");
    if (!complete && line.empty()) return std::nullopt;
    StripLineEnd(line);
    return line;
  }

 private:
  void Write(const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
      const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
      if (n <= 0) return;
      done += static_cast<std::size_t>(n);
    }
  }
  int fd_;
};

}  // namespace

PasswordResult ReadPasswordFile(const std::filesystem::path& file) {
  const std::string cannot = "cannot read the password file " + file.string();
  std::error_code error;
  if (std::filesystem::is_directory(file, error)) return {std::nullopt, cannot};
  std::ifstream in(file, std::ios::binary);
  if (!in) return {std::nullopt, cannot};
  // Only the first line is read, and no more of it than a password can be
  // (with its line end): the rest of a large file is never loaded.
  std::string line;
  char c = 0;
  while (line.size() <= kMaxPasswordFileLine + 1 && in.get(c) && c != '\n') line += c;
  if (in.bad()) return {std::nullopt, cannot};
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > kMaxPasswordFileLine) {
    return {std::nullopt, "the first line of the password file " + file.string() +
                              " is longer than " + std::to_string(kMaxPasswordFileLine) + " bytes"};
  }
  return {line, {}};
}

std::string SavedRouterAddress(SettingsStore& settings) {
  std::optional<std::string> saved = settings.ReadValue("IPAddress");
  if (saved && saved->size() <= kAddressBufferBytes) return saved->substr(0, saved->find('\0'));
  return kDefaultAddress;
}

std::optional<std::string> ReadHiddenLine(const std::string& prompt) {
  Terminal terminal;
  if (!terminal.ok()) return std::nullopt;
  return terminal.ReadHidden(prompt);
}

PasswordResult ObtainPassword(const std::optional<std::filesystem::path>& passwordFile) {
  if (passwordFile) return ReadPasswordFile(*passwordFile);
  if (const char* fromEnvironment = std::getenv(kPasswordVariable)) {
    return {std::string(fromEnvironment), {}};
  }
  if (!Terminal().ok()) {
    return {std::nullopt,
            "no password: give --password-file FILE, set QUORVIK_PASSWORD, or run on a terminal"};
  }
  std::optional<std::string> typed = ReadHiddenLine("Router password: ");
  if (!typed) return {std::nullopt, "no password was typed"};
  return {typed, {}};
}

}  // namespace quorvik
