#include "sim/testing/sim_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace quorvik::sim {

namespace {
constexpr auto kStartGuard = std::chrono::seconds(20);

std::string ReadWholeFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}
}  // namespace

SimProcess::SimProcess(const std::string& program, const std::filesystem::path& dir,
                       const std::vector<std::string>& args) {
  const std::filesystem::path portFile = dir / "sim.port";
  const std::filesystem::path log = dir / "sim.log";
  std::vector<std::string> all{program, "--listen", "127.0.0.1:0", "--port-file",
                               portFile.string()};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);

  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
      ::dup2(fd, STDOUT_FILENO);
      ::dup2(fd, STDERR_FILENO);
    }
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  // The program writes its port, with a line end, once it listens.
  const auto start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - start < kStartGuard) {
    const std::string text = ReadWholeFile(portFile);
    if (!text.empty() && text.back() == '\n') {
      port_ = static_cast<std::uint16_t>(std::stoi(text));
      return;
    }
    int raw = 0;
    if (::waitpid(pid_, &raw, WNOHANG) == pid_) {
      pid_ = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

SimProcess::~SimProcess() {
  Stop();
}

double SimProcess::Stop() {
  if (pid_ <= 0) return 0;
  ::kill(pid_, SIGTERM);
  int raw = 0;
  rusage usage{};
  ::wait4(pid_, &raw, 0, &usage);
  pid_ = -1;
  port_ = 0;
  return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

}  // namespace quorvik::sim
