#include "frontends/text/monitor_command.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>

#include "channel/command_channel.h"
#include "monitor/history_file.h"
#include "monitor/line_history.h"
#include "monitor/line_metrics.h"
#include "monitor/line_reader.h"
#include "platform/clock.h"
#include "platform/escape.h"

namespace quorvik {

namespace {

constexpr char kPrefix[] = "quorvik-cli monitor: ";
constexpr std::uint32_t kProbeEveryMs = 1000;

struct Field {
  const char* key;
  std::optional<double> value;
};

std::vector<Field> Fields(const MonitorSample& s) {
  const auto count = [](const std::optional<std::uint64_t>& c) -> std::optional<double> {
    if (!c) return std::nullopt;
    return static_cast<double>(*c);
  };
  return {
      {"down_rate_kbps", s.linkUp ? s.downRate() : 0.0},
      {"up_rate_kbps", s.linkUp ? s.upRate() : 0.0},
      {"down_noise_margin_db", s.downNoiseMargin},
      {"up_noise_margin_db", s.upNoiseMargin},
      {"down_attenuation_db", s.downAttenuation},
      {"up_attenuation_db", s.upAttenuation},
      {"down_output_power_dbm", s.downOutputPower},
      {"up_output_power_dbm", s.upOutputPower},
      {"atm_tx_packets", count(s.txPackets)},
      {"atm_rx_good_packets", count(s.rxGoodPackets)},
      {"atm_rx_bad_packets", count(s.rxBadPackets)},
  };
}

std::string NumberText(double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

bool IsWhole(double value) {
  return std::floor(value) == value && std::fabs(value) < 9.0e15;
}

// Waits ms, or less when told to stop; false when told to stop.
bool Pause(Clock& clock, const MonitorHooks& hooks, std::uint32_t ms) {
  if (hooks.stopRequested()) return false;
  clock.SleepMs(ms);
  return !hooks.stopRequested();
}

}  // namespace

std::string SampleRecord(const MonitorSample& sample, bool json) {
  const std::vector<Field> fields = Fields(sample);
  if (json) {
    nlohmann::ordered_json record;
    record["record"] = "sample";
    record["time"] = IsoUtcMs(sample.unixMs);
    record["link"] = sample.linkUp ? "up" : "down";
    for (const Field& f : fields) {
      if (!f.value) {
        record[f.key] = nullptr;
      } else if (IsWhole(*f.value)) {
        record[f.key] = static_cast<std::int64_t>(*f.value);
      } else {
        record[f.key] = *f.value;
      }
    }
    return record.dump();
  }
  std::string line =
      "sample time=" + IsoUtcMs(sample.unixMs) + " link=" + (sample.linkUp ? "up" : "down");
  for (const Field& f : fields) {
    line += ' ';
    line += f.key;
    line += '=';
    if (f.value) line += NumberText(*f.value);
  }
  return line;
}

int RunMonitor(CommandChannel& channel, Clock& clock, MonitorReporter& log,
               const MonitorRequest& request, const MonitorHooks& hooks, std::ostream& out,
               std::ostream& err) {
  std::optional<HistoryFile> history;
  bool historyFailing = false;
  if (request.history) {
    history.emplace(*request.history);
    const HistoryFile::Loaded existing = HistoryFile::Load(*request.history);
    if (!existing.error.empty()) {
      err << kPrefix << EscapeBytes(existing.error) << '\n';
      return 2;
    }
  }
  const auto wallClock = hooks.wallClock ? hooks.wallClock : LineHistory::SystemWallClock;

  MonitorValues values;
  bool loggedIn = false;
  bool failing = false;           // since the last failure, no read has worked
  std::uint64_t failedReads = 0;  // in this run of failures
  std::uint32_t retryMs = kMonitorFirstRetryMs;
  std::uint64_t taken = 0;
  bool sawRouterAway = false;  // a check found the router refusing connections

  // A failed read: told once for a run of failures, then a pause before
  // the next login, cut short by a router that takes connections again.
  // Messages the channel reported since the attempt began.
  std::size_t messagesBefore = 0;
  const auto failed = [&](const std::string& what) {
    if (hooks.metrics) hooks.metrics->RecordFailure();
    ++failedReads;
    if (!failing) {
      std::string reason = what;
      if (log.count() > messagesBefore) reason += " (" + log.last() + ")";
      err << kPrefix << EscapeBytes(reason) << "; logging in again by itself" << std::endl;
      failing = true;
    }
    channel.DropConnection();
    loggedIn = false;
    // The first retry after 1 s; a router down longer is tried less often
    // but looked for every second, so that its return is seen at once.
    // Only a router seen refusing and then answering again cuts the wait:
    // one that answers and fails the login or the reads is left alone.
    std::uint32_t waited = 0;
    while (waited < retryMs) {
      const std::uint32_t step = std::min(kProbeEveryMs, retryMs - waited);
      if (!Pause(clock, hooks, step)) return;
      waited += step;
      if (waited >= retryMs || !hooks.routerAnswers) continue;
      if (!hooks.routerAnswers()) {
        sawRouterAway = true;
      } else if (sawRouterAway) {
        sawRouterAway = false;
        break;
      }
    }
    retryMs = std::min(retryMs * 2, kMonitorLongestRetryMs);
  };

  while (!hooks.stopRequested() && (!request.samples || taken < *request.samples)) {
    messagesBefore = log.count();
    if (!loggedIn) {
      if (!channel.ReconnectRouter(0)) {
        if (hooks.stopRequested()) break;
        failed("cannot log in to the router");
        continue;
      }
      loggedIn = true;
      // Values of an earlier connection are not carried into this one.
      values = MonitorValues{};
    }
    const std::optional<MonitorReading> reading = ReadLineState(channel, values);
    if (hooks.stopRequested()) break;
    if (!reading) {
      failed("reading the line failed");
      continue;
    }
    if (failing) {
      err << kPrefix << "reading the line again after " << failedReads << " failed "
          << (failedReads == 1 ? "read" : "reads") << std::endl;
      failing = false;
    }
    failedReads = 0;
    sawRouterAway = false;
    retryMs = kMonitorFirstRetryMs;
    values = reading->values;
    const MonitorSample sample = SampleOfReading(*reading, wallClock());
    if (hooks.metrics) hooks.metrics->RecordSample(sample);
    if (history) {
      std::string error;
      if (history->Append(sample.Line(), error)) {
        historyFailing = false;
      } else if (!historyFailing) {
        err << kPrefix << EscapeBytes(error) << "; the samples go on without it" << std::endl;
        historyFailing = true;
      }
    }
    out << SampleRecord(sample, request.json) << std::endl;
    ++taken;
    if (request.samples && taken >= *request.samples) break;
    if (!Pause(clock, hooks, request.intervalMs)) break;
  }
  channel.DropConnection();
  return 0;
}

}  // namespace quorvik
