// Helpers for the end-to-end tests: a scratch directory, running a program
// as a child process with its output captured, and a loopback port that
// refuses connections. (The simulated router program runs under
// sim/testing/sim_process.h.)
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace quorvik::e2e {

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

void WriteFile(const std::filesystem::path& file, const std::string& text);
std::string ReadFile(const std::filesystem::path& file);

struct ProcessResult {
  int exitCode = -1;  // -1 when it did not exit normally
  std::string out;
  std::string err;
};

struct ProcessSetup {
  std::filesystem::path cwd;
  std::vector<std::pair<std::string, std::string>> env;  // set in the child
  std::vector<std::string> unsetEnv;                     // removed in the child
  std::string input;                                     // its standard input
};

// Runs the program to its end in a new session (so it has no controlling
// terminal) and returns its status and output. A child still running after
// a generous while is killed, so a hang fails the test instead of stalling
// the suite.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const ProcessSetup& setup);

// A loopback port that refuses connections: bound, never listening, held
// until the object goes so that nothing else takes it meanwhile.
class RefusingPort {
 public:
  RefusingPort();
  ~RefusingPort();
  RefusingPort(const RefusingPort&) = delete;
  RefusingPort& operator=(const RefusingPort&) = delete;
  std::string connectTo() const { return "127.0.0.1:" + std::to_string(port_); }

 private:
  int fd_ = -1;
  std::uint16_t port_ = 0;
};

// The bytes the console sent, one entry per "> " record of a transcript
// file, still escaped as the transcript writes them.
std::vector<std::string> SentRecords(const std::filesystem::path& transcript);

}  // namespace quorvik::e2e
