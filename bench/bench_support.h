// What the benchmarks share: a scratch directory, the simulated router
// program on loopback, a reporter that counts the boxes a run shows (a
// benchmark run that shows one measured a failure, not the console), and
// the real clock adding up the sleeps the console asks for (the floor a
// run's wall time is set against).
#pragma once

#include <stdlib.h>
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "channel/channel_reporter.h"
#include "platform/clock.h"
#include "sim/testing/sim_process.h"

namespace quorvik::bench {

class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "quorvik-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// quorvik-router-sim with this password, in its own scratch directory;
// `extra` goes to the program as it is (for example {"--setup", "demo"}).
class BenchRouter {
 public:
  explicit BenchRouter(const std::string& password, const std::vector<std::string>& extra = {})
      : process_(QUORVIK_ROUTER_SIM_PATH, dir_.path(), Arguments(password, extra)) {}
  bool running() const { return process_.running(); }
  std::uint16_t port() const { return process_.port(); }
  double Stop() { return process_.Stop(); }  // the router's CPU time in ms

 private:
  static std::vector<std::string> Arguments(const std::string& password,
                                            const std::vector<std::string>& extra) {
    std::vector<std::string> args = {"--password", password};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  }

  ScratchDir dir_;  // before process_: it must outlive the child's log
  sim::SimProcess process_;
};

// The real clock, adding up every sleep it is asked for.
// The real clock, adding up every sleep it is asked for. A quick clock
// skips the sleeps under kQuickSleepMs (time then jumps, as if it had
// slept) and sleeps the others.
class SleepCountingClock : public Clock {
 public:
  static constexpr std::uint32_t kQuickSleepMs = 1000;
  explicit SleepCountingClock(bool quick = false) : quick_(quick) {}

  std::uint32_t NowMs() override { return clock_.NowMs() + skipped_; }
  void SleepMs(std::uint32_t ms) override {
    slept += ms;
    if (quick_ && ms < kQuickSleepMs) {
      skipped_ += ms;
    } else {
      clock_.SleepMs(ms);
    }
  }
  double slept = 0;

 private:
  SystemClock clock_;
  const bool quick_;
  std::uint32_t skipped_ = 0;
};

// This process's user and system time.
inline double CpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

class CountingReporter : public ChannelReporter {
 public:
  void ShowMessage(const std::string& text, const std::string& caption) override {
    ++shown;
    last = caption + ": " + text;
    std::fprintf(stderr, "box %s\n", last.c_str());
  }
  void ShowPossibleErrors() override {
    ++shown;
    last = "Possible Errors";
    std::fprintf(stderr, "notice Possible Errors\n");
  }
  int shown = 0;
  std::string last;
};

}  // namespace quorvik::bench
