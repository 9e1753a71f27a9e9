// A small router command line of the real-Telnet-server test's own: telnetd
// runs it on a PTY in place of a login program. It asks for the password
// with echo off (three tries; a refusal asks again with "Password> ", which
// holds a ">"), then answers a few commands, the terminal echoing each
// line. Its lines end in "\r\n", which the terminal makes "\r\r\n" and the
// Telnet server sends as CR NUL CR LF, as behind many a router's server.
//
//   telnet_router_cli --password-file FILE --state FILE
// "config save" appends a line to the state file.
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <optional>
#include <string>

namespace {

void Say(const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(STDOUT_FILENO, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

void SetEcho(bool on) {
  termios t{};
  if (::tcgetattr(STDIN_FILENO, &t) != 0) return;
  if (on) {
    t.c_lflag |= ECHO;
  } else {
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  }
  ::tcsetattr(STDIN_FILENO, TCSANOW, &t);
}

// One line without its line end; nullopt at the end of the input.
std::optional<std::string> ReadLine() {
  std::string line;
  char c = 0;
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, &c, 1);
    if (n <= 0) return line.empty() ? std::nullopt : std::optional<std::string>(line);
    if (c == '\n') break;
    line += c;
  }
  while (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

std::string Answer(const std::string& line, const std::string& stateFile) {
  if (line.empty()) return "";
  if (line == "bsp mode") return "ADSL Modem Mode is: gdmt\r\n";
  if (line == "version") return "Test Router Version 9.9.1\r\n";
  if (line == "config save") {
    std::ofstream(stateFile, std::ios::app) << "saved\n";
    return "Configuration saved\r\n";
  }
  return "ERROR: unknown command '" + line + "'\r\n";
}

}  // namespace

int main(int argc, char** argv) {
  std::string passwordFile, stateFile;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--password-file") == 0) passwordFile = argv[i + 1];
    if (std::strcmp(argv[i], "--state") == 0) stateFile = argv[i + 1];
  }
  std::string password;
  std::getline(std::ifstream(passwordFile), password);

  Say("\r\nTest Router\r\n\r\n");
  for (int attempt = 1;; ++attempt) {
    SetEcho(false);
    Say(attempt == 1 ? "Enter password: " : "Password> ");
    const std::optional<std::string> typed = ReadLine();
    SetEcho(true);
    if (!typed) return 0;
    if (*typed == password) break;
    Say("\r\nLogin incorrect\r\n");
    if (attempt == 3) return 0;
  }
  Say("\r\n> ");
  while (const std::optional<std::string> line = ReadLine()) {
    if (*line == "@close") return 0;
    Say(Answer(*line, stateFile) + "> ");
  }
  return 0;
}
