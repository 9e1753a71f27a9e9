// monitor: log in and read the ADSL line again and again, one sample
// record per read (frontends/text/monitor_command.h), with the history
// file and the metrics server the options ask for.
#include <signal.h>

#include <CLI/CLI.hpp>
#include <atomic>
#include <cmath>
#include <iostream>

#include "channel/command_channel.h"
#include "frontends/text/cli/subcommand.h"
#include "frontends/text/monitor_command.h"
#include "monitor/line_metrics.h"
#include "platform/http_server.h"
#include "platform/tcp_connection.h"
#include "platform/wait_hook.h"

namespace quorvik {
namespace {

// SIGINT and SIGTERM ask the monitor to stop: every wait under way ends at
// once (the wait hook asks the channel and the clock to cut it short).
std::atomic<bool> stopAsked{false};

void AskToStop(int) {
  stopAsked = true;
}

class StopHook : public WaitHook {
 public:
  void DuringWait() override {}
  bool CancelRequested() const override { return stopAsked; }
};

// "HOST:PORT" with a dotted-quad host; port 0 picks a free one.
std::optional<HostPort> ParseListen(const std::string& text) {
  if (text.size() > 2 && text.compare(text.size() - 2, 2, ":0") == 0) {
    HostPort address{text.substr(0, text.size() - 2), 0};
    if (ParseHostPort(address.host + ":1")) return address;
    return std::nullopt;
  }
  return ParseHostPort(text);
}

class MonitorSubcommand : public Subcommand {
 public:
  void Declare(CLI::App& command) override {
    command
        .add_option("--interval", interval_,
                    "seconds from the end of one read to the start of the next (fractions "
                    "allowed)")
        ->type_name("SECONDS")
        ->capture_default_str();
    command.add_option("--samples", samples_, "stop after N samples (default: never)")
        ->type_name("N")
        ->check(CLI::PositiveNumber);
    command
        .add_option("--history", history_,
                    "append every sample to FILE as CSV (a header line when the file is new)")
        ->type_name("FILE");
    command
        .add_option("--metrics-listen", metricsListen_,
                    "serve the last sample for Prometheus at http://HOST:PORT/metrics (port 0: a "
                    "free one, told on standard error)")
        ->type_name("HOST:PORT");
    command.add_flag("--allow-remote", allowRemote_,
                     "with --metrics-listen: allow an address outside loopback");
    command.footer(
        "Reads the line as the DSL Monitoring page reads it (\"bsp mode\", \"bsp channel\",\n"
        "\"bsp line\", \"bun list channels\") and sends nothing else. One record per sample:\n"
        "\"sample time=... link=up|down down_rate_kbps=... ...\" (with --json a JSON object).\n"
        "A failed read is told once on standard error and the monitor logs in again by\n"
        "itself (after 1 s, backing off to a minute). Runs until --samples are taken or\n"
        "SIGINT/SIGTERM. Exit: 0 done or stopped, 2 usage error (the router never ends it).");
  }

  int Run(const CliContext& context) override {
    if (!std::isfinite(interval_) || interval_ <= 0 || interval_ > 86400) {
      return UsageError("--interval takes a number of seconds above 0 and at most 86400");
    }
    MonitorRequest request;
    request.intervalMs =
        std::max<std::uint32_t>(1, static_cast<std::uint32_t>(std::lround(interval_ * 1000)));
    if (samples_ > 0) request.samples = samples_;
    request.json = context.format == RecordFormat::kJson;
    if (!history_.empty()) request.history = history_;

    LineMetrics metrics;
    std::optional<HttpServer> server;
    if (!metricsListen_.empty()) {
      const std::optional<HostPort> address = ParseListen(metricsListen_);
      if (!address) {
        return UsageError("--metrics-listen takes HOST:PORT with a dotted-quad host, not " +
                          metricsListen_);
      }
      if (!IsLoopbackIpv4(address->host) && !allowRemote_) {
        return UsageError(address->host +
                          " is not a loopback address; give --allow-remote to serve metrics there");
      }
      server.emplace([&metrics](const std::string& path) -> std::optional<HttpResponse> {
        if (path != "/metrics") return std::nullopt;
        return HttpResponse{200, kMetricsContentType, metrics.Text()};
      });
      std::string error;
      if (!server->Listen(address->host, address->port, error)) {
        return UsageError("cannot serve metrics on " + metricsListen_ + ": " + error);
      }
      server->Start();
      context.err << "quorvik-cli monitor: metrics on http://" << address->host << ':'
                  << server->port() << "/metrics" << std::endl;
    }

    struct sigaction action {};
    action.sa_handler = AskToStop;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    StopHook hook;
    MonitorReporter log;
    const std::optional<HostPort> connectTo = context.connectTo;
    return WithRouter(
        context, log,
        [&](CommandChannel& channel, Clock& clock) {
          MonitorHooks hooks;
          hooks.stopRequested = [] { return stopAsked.load(); };
          hooks.metrics = &metrics;
          // A connection that opens, and is closed at once, tells whether
          // the router is back.
          hooks.routerAnswers = [connectTo, &hook, address = channel.RouterAddress()] {
            TcpOptions tcp;
            tcp.connectTo = connectTo;
            tcp.waitHook = &hook;
            TcpNetwork network(tcp);
            const std::unique_ptr<Connection> probe = network.CreateConnection();
            if (!probe || !probe->Open()) return false;
            const bool answers = probe->Connect(address, CommandChannel::kTelnetPort, 1000);
            probe->Close();
            return answers;
          };
          return RunMonitor(channel, clock, log, request, hooks, context.out, context.err);
        },
        &hook);
  }

 private:
  double interval_ = 3;
  std::uint64_t samples_ = 0;
  std::string history_;
  std::string metricsListen_;
  bool allowRemote_ = false;
};

}  // namespace

// Named in the table (subcommand_table.cpp).
extern const SubcommandRow kMonitorRow{
    .name = "monitor",
    .summary = "log in and read the ADSL line again and again, one sample record per read",
    .logsIn = true,
    .takesDemo = false,
    .takesDryRun = false,
    .takesPreview = false,
    .make = [] { return std::unique_ptr<Subcommand>(new MonitorSubcommand); },
};

}  // namespace quorvik
