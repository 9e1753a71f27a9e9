#include "tests/e2e_support.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace quorvik::e2e {
namespace {

using Clock = std::chrono::steady_clock;

// Long enough for the slowest run of the suite (a factory-default run)
// several times over; only a hang gets near it.
constexpr auto kHangGuard = std::chrono::seconds(180);

[[noreturn]] void ChildFail(const char* what) {
  const std::string text = std::string("child: ") + what + ": " + std::strerror(errno) + "\n";
  ssize_t ignored = ::write(STDERR_FILENO, text.data(), text.size());
  (void)ignored;
  ::_exit(127);
}

std::vector<char*> Argv(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  return argv;
}

int Status(int raw) {
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

}  // namespace

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quorvik-e2e-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void WriteFile(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const ProcessSetup& setup) {
  int in[2], out[2], err[2];
  if (::pipe2(in, O_CLOEXEC) || ::pipe2(out, O_CLOEXEC) || ::pipe2(err, O_CLOEXEC)) {
    throw std::runtime_error("pipe failed");
  }
  // A program that ends before reading its input (a usage error) closes
  // the pipe under the write below: that must fail the write, not kill the
  // test with SIGPIPE.
  ::signal(SIGPIPE, SIG_IGN);
  std::vector<char*> argv = Argv(program, args);
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // An ignored signal stays ignored across exec: the program gets the
    // default back, as it would have when started by a person.
    ::signal(SIGPIPE, SIG_DFL);
    ::setsid();
    if (!setup.cwd.empty() && ::chdir(setup.cwd.c_str()) != 0) ChildFail("chdir");
    for (const std::string& name : setup.unsetEnv) ::unsetenv(name.c_str());
    for (const auto& [name, value] : setup.env) ::setenv(name.c_str(), value.c_str(), 1);
    ::dup2(in[0], STDIN_FILENO);
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(err[1], STDERR_FILENO);
    ::execv(program.c_str(), argv.data());
    ChildFail("execv");
  }
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  // Scripts that a program reads are small: they fit the pipe, so writing
  // them first cannot block. A longer one blocks only until the program
  // ends without reading it.
  ssize_t written = ::write(in[1], setup.input.data(), setup.input.size());
  (void)written;
  ::close(in[1]);

  ProcessResult result;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  const auto start = Clock::now();
  int open = 2;
  bool killed = false;
  while (open > 0) {
    if (!killed && Clock::now() - start > kHangGuard) {
      ::kill(pid, SIGKILL);
      killed = true;
    }
    if (::poll(fds, 2, 200) < 0 && errno != EINTR) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buffer[4096];
      const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(n));
      } else {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  int raw = 0;
  ::waitpid(pid, &raw, 0);
  result.exitCode = killed ? -1 : Status(raw);
  return result;
}

RefusingPort::RefusingPort() : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
      ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    throw std::runtime_error("cannot bind a loopback port");
  }
  port_ = ntohs(address.sin_port);
}

RefusingPort::~RefusingPort() {
  if (fd_ >= 0) ::close(fd_);
}

std::vector<std::string> SentRecords(const std::filesystem::path& transcript) {
  std::vector<std::string> sent;
  std::istringstream lines(ReadFile(transcript));
  std::string line;
  while (std::getline(lines, line)) {
    const std::size_t space = line.find(' ');
    if (space != std::string::npos && line.compare(space, 3, " > ") == 0) {
      sent.push_back(line.substr(space + 3));
    }
  }
  return sent;
}

}  // namespace quorvik::e2e
