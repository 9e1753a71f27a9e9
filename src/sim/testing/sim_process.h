// SimProcess: the quorvik-router-sim program run as a child process on
// 127.0.0.1 and a port of the system's choosing, for end-to-end tests and
// benchmarks. The child's output goes to `dir`/sim.log.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace quorvik::sim {

class SimProcess {
 public:
  // Starts `program` with --listen 127.0.0.1:0 --port-file and `args`, and
  // waits (at most 20 s) until it has written its port. running() tells
  // whether that worked.
  SimProcess(const std::string& program, const std::filesystem::path& dir,
             const std::vector<std::string>& args);
  ~SimProcess();  // stops it
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;

  bool running() const { return port_ != 0; }
  std::uint16_t port() const { return port_; }
  std::string connectTo() const { return "127.0.0.1:" + std::to_string(port_); }

  // Stops the program (SIGTERM) and returns the CPU time it used, in ms.
  double Stop();

 private:
  pid_t pid_ = -1;
  std::uint16_t port_ = 0;
};

}  // namespace quorvik::sim
