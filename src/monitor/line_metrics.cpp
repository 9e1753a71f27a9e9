#include "monitor/line_metrics.h"

#include <charconv>

namespace quorvik {

namespace {

void Family(std::string& out, const char* name, const char* type, const char* help) {
  out += "# HELP ";
  out += name;
  out += ' ';
  out += help;
  out += "\n# TYPE ";
  out += name;
  out += ' ';
  out += type;
  out += '\n';
}

std::string Number(double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

void Value(std::string& out, const char* name, const std::string& labels,
           const std::optional<double>& value) {
  if (!value) return;
  out += name;
  if (!labels.empty()) out += '{' + labels + '}';
  out += ' ' + Number(*value) + '\n';
}

std::optional<double> AsDouble(const std::optional<std::uint64_t>& count) {
  if (!count) return std::nullopt;
  return static_cast<double>(*count);
}

}  // namespace

void LineMetrics::RecordSample(const MonitorSample& sample) {
  std::lock_guard lock(mutex_);
  ++reads_;
  routerUp_ = true;
  if (lastLinkUp_ && !*lastLinkUp_ && sample.linkUp) ++retrains_;
  lastLinkUp_ = sample.linkUp;
  last_ = sample;
}

void LineMetrics::RecordFailure() {
  std::lock_guard lock(mutex_);
  ++reads_;
  ++readErrors_;
  routerUp_ = false;
}

std::uint64_t LineMetrics::reads() const {
  std::lock_guard lock(mutex_);
  return reads_;
}
std::uint64_t LineMetrics::readErrors() const {
  std::lock_guard lock(mutex_);
  return readErrors_;
}
std::uint64_t LineMetrics::retrains() const {
  std::lock_guard lock(mutex_);
  return retrains_;
}

std::string LineMetrics::Text() const {
  std::lock_guard lock(mutex_);
  std::string out;
  out.reserve(4096);
  const MonitorSample* s = last_ ? &*last_ : nullptr;
  const auto of = [s](std::optional<double> MonitorSample::*field) {
    return s ? s->*field : std::nullopt;
  };
  // With the line down its rates are 0, as the sample records say.
  const auto rate = [s, &of](std::optional<double> MonitorSample::*field) {
    return s && !s->linkUp ? std::optional<double>(0) : of(field);
  };

  Family(out, "quorvik_dsl_link_up", "gauge",
         "1 when the ADSL line was in showtime at the last sample, else 0.");
  if (s) Value(out, "quorvik_dsl_link_up", {}, s->linkUp ? 1.0 : 0.0);
  Family(out, "quorvik_router_up", "gauge",
         "1 when the last read of the router succeeded, else 0.");
  Value(out, "quorvik_router_up", {}, routerUp_ ? 1.0 : 0.0);
  Family(out, "quorvik_dsl_rate_kbps", "gauge",
         "Line rate of the last sample in Kbps, by direction and channel path.");
  Value(out, "quorvik_dsl_rate_kbps", "direction=\"down\",path=\"fast\"",
        rate(&MonitorSample::downRateFast));
  Value(out, "quorvik_dsl_rate_kbps", "direction=\"down\",path=\"interleaved\"",
        rate(&MonitorSample::downRateInterleaved));
  Value(out, "quorvik_dsl_rate_kbps", "direction=\"up\",path=\"fast\"",
        rate(&MonitorSample::upRateFast));
  Value(out, "quorvik_dsl_rate_kbps", "direction=\"up\",path=\"interleaved\"",
        rate(&MonitorSample::upRateInterleaved));
  struct Pair {
    const char* name;
    const char* help;
    std::optional<double> MonitorSample::*down;
    std::optional<double> MonitorSample::*up;
  };
  const Pair pairs[] = {
      {"quorvik_dsl_noise_margin_db", "Noise margin of the last sample in dB, by direction.",
       &MonitorSample::downNoiseMargin, &MonitorSample::upNoiseMargin},
      {"quorvik_dsl_attenuation_db", "Line attenuation of the last sample in dB, by direction.",
       &MonitorSample::downAttenuation, &MonitorSample::upAttenuation},
      {"quorvik_dsl_output_power_dbm", "Output power of the last sample in dBm, by direction.",
       &MonitorSample::downOutputPower, &MonitorSample::upOutputPower},
  };
  for (const Pair& p : pairs) {
    Family(out, p.name, "gauge", p.help);
    Value(out, p.name, "direction=\"down\"", of(p.down));
    Value(out, p.name, "direction=\"up\"", of(p.up));
  }
  Family(out, "quorvik_dsl_last_sample_timestamp_seconds", "gauge",
         "Time of the last sample, in seconds since the Unix epoch.");
  if (s) {
    Value(out, "quorvik_dsl_last_sample_timestamp_seconds", {},
          static_cast<double>(s->unixMs) / 1000.0);
  }
  Family(out, "quorvik_atm_packets_total", "counter",
         "Packets of the first data channel as the router counts them, by kind.");
  if (s) {
    Value(out, "quorvik_atm_packets_total", "kind=\"transmitted\"", AsDouble(s->txPackets));
    Value(out, "quorvik_atm_packets_total", "kind=\"received_good\"", AsDouble(s->rxGoodPackets));
    Value(out, "quorvik_atm_packets_total", "kind=\"received_bad\"", AsDouble(s->rxBadPackets));
  }
  Family(out, "quorvik_dsl_retrains_total", "counter",
         "Times the line was seen going from down to up.");
  Value(out, "quorvik_dsl_retrains_total", {}, static_cast<double>(retrains_));
  Family(out, "quorvik_dsl_reads_total", "counter", "Reads of the line, the failed ones included.");
  Value(out, "quorvik_dsl_reads_total", {}, static_cast<double>(reads_));
  Family(out, "quorvik_dsl_read_errors_total", "counter",
         "Reads of the line that failed (time-out, closed connection, failed login).");
  Value(out, "quorvik_dsl_read_errors_total", {}, static_cast<double>(readErrors_));
  return out;
}

}  // namespace quorvik
