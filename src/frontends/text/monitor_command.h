// quorvik-cli monitor: reads the ADSL line as the DSL Monitoring page reads
// it, once every interval, and reports each sample: a record on standard
// output, a row in the history file, the figures for /metrics.
//
// It runs unattended: a read that fails (a time-out, a closed connection,
// a failed login) is counted and told once on standard error, and the
// monitor logs in again by itself, 1 s after the failure and then backing
// off to at most a minute, while checking every second whether the router
// takes connections again (so that a router back from a restart is read
// again within a few seconds). It ends when it has taken the samples asked
// for or when told to stop, never because of the router.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "channel/channel_reporter.h"
#include "monitor/line_sample.h"

namespace quorvik {

class Clock;
class CommandChannel;
class LineMetrics;

// What the channel reports while the monitor runs: only the last message
// is kept (for the one line a failure is told in), so that a router away
// for weeks costs no memory.
class MonitorReporter : public ChannelReporter {
 public:
  void ShowMessage(const std::string& text, const std::string& caption) override {
    last_ = caption + ": " + text;
    ++count_;
  }
  void ShowPossibleErrors() override {
    last_ = "Possible Errors: the router could not be reached";
    ++count_;
  }
  std::size_t count() const { return count_; }
  const std::string& last() const { return last_; }

 private:
  std::string last_;
  std::size_t count_ = 0;
};

struct MonitorRequest {
  std::uint32_t intervalMs = 3000;
  std::optional<std::uint64_t> samples;  // unset: without end
  bool json = false;
  std::optional<std::filesystem::path> history;
};

struct MonitorHooks {
  // True once the program is told to stop (SIGINT, SIGTERM).
  std::function<bool()> stopRequested = [] { return false; };
  // True when the router takes a connection (checked every second while
  // the monitor waits to log in again); unset: not checked.
  std::function<bool()> routerAnswers;
  // Milliseconds since the Unix epoch, for the samples' times.
  std::function<std::int64_t()> wallClock;
  LineMetrics* metrics = nullptr;
};

inline constexpr std::uint32_t kMonitorFirstRetryMs = 1000;
inline constexpr std::uint32_t kMonitorLongestRetryMs = 60000;

// The record of one sample: text "sample time=... link=up ..." or, with
// json, {"record":"sample",...} (numbers as numbers, absent values null).
std::string SampleRecord(const MonitorSample& sample, bool json);

// Runs the monitor on a channel whose address and password are set. The
// exit status: 0 (done or stopped), 2 when the history file cannot be
// opened at the start.
int RunMonitor(CommandChannel& channel, Clock& clock, MonitorReporter& log,
               const MonitorRequest& request, const MonitorHooks& hooks, std::ostream& out,
               std::ostream& err);

}  // namespace quorvik
