// What the benchmarks share: a scratch directory, the simulated router
// program on loopback, a reporter that counts the boxes a run shows (a
// benchmark run that shows one measured a failure, not the console), the
// real clock adding up the sleeps the console asks for (the floor a run's
// wall time is set against), the choice of paces to run, a network that
// counts the lines and logins the console sends, and the router's own
// answering time over loopback.
#pragma once

#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "channel/channel_reporter.h"
#include "platform/clock.h"
#include "channel/pace.h"
#include "platform/connection.h"
#include "platform/tcp_connection.h"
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

// The paces that --pace names: "fixed", "prompt" or "both" (the default:
// the two side by side). Empty for any other value.
inline std::vector<Pace> PacesFromArguments(int argc, char** argv) {
  std::string_view choice = "both";
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--pace") == 0) choice = argv[i + 1];
  }
  if (choice == "both") return {Pace::kFixed, Pace::kPrompt};
  if (const std::optional<Pace> pace = PaceFromName(choice)) return {*pace};
  return {};
}

// A Network that counts what the console sends over it: the connections
// it makes (each a login) and the complete lines (the password's among
// them).
class CountingNetwork : public Network {
 public:
  explicit CountingNetwork(Network& inner) : inner_(inner) {}
  std::unique_ptr<Connection> CreateConnection() override {
    std::unique_ptr<Connection> inner = inner_.CreateConnection();
    if (!inner) return nullptr;
    return std::make_unique<Counted>(std::move(inner), *this);
  }
  long connects = 0;
  long lines = 0;  // sends that end a line; the password is one each login

 private:
  class Counted : public Connection {
   public:
    Counted(std::unique_ptr<Connection> inner, CountingNetwork& n)
        : inner_(std::move(inner)), n_(n) {}
    bool Open() override { return inner_->Open(); }
    bool Connect(const std::string& host, std::uint16_t port, std::uint32_t timeoutMs) override {
      const bool ok = inner_->Connect(host, port, timeoutMs);
      if (ok) ++n_.connects;
      return ok;
    }
    long Send(std::string_view data) override {
      if (!data.empty() && data.back() == '\n') ++n_.lines;
      return inner_->Send(data);
    }
    ReceiveResult Receive(char* buffer, std::size_t size, std::uint32_t timeoutMs) override {
      return inner_->Receive(buffer, size, timeoutMs);
    }
    void ShutdownSend() override { inner_->ShutdownSend(); }
    void Close() override { inner_->Close(); }
    std::string RedirectedTo() const override { return inner_->RedirectedTo(); }

   private:
    std::unique_ptr<Connection> inner_;
    CountingNetwork& n_;
  };
  Network& inner_;
};

// The router's own answering time over loopback, measured without the
// console: a plain connection logs in and types lines, each read until the
// router's "> " prompt ends the text after its echo. What it measures is
// the router's work plus one loopback round trip per line (or login).
struct RouterRoundTrips {
  double loginMs = 0;  // connect, "password", the password, the prompt
  double lineMs = 0;   // one line, its echo, its output and the prompt

  // nullopt when the router could not be reached or did not answer.
  static std::optional<RouterRoundTrips> Measure(std::uint16_t port, const std::string& password,
                                                 const std::vector<std::string>& lines,
                                                 int rounds = 20) {
    TcpOptions options;
    options.connectTo = HostPort{"127.0.0.1", port};
    options.loopbackOnly = true;
    TcpNetwork network(options);
    RouterRoundTrips trips;
    std::unique_ptr<Connection> c;
    std::string text;  // read and not yet looked at
    for (int i = 0; i < rounds; ++i) {
      const auto start = std::chrono::steady_clock::now();
      c = network.CreateConnection();
      if (!c || !c->Open() || !c->Connect("127.0.0.1", port, 5000)) return std::nullopt;
      text.clear();
      if (!ReadUntil(*c, text, "password", false)) return std::nullopt;
      const std::string line = password + "\r\n";
      if (c->Send(line) != static_cast<long>(line.size())) return std::nullopt;
      if (!ReadUntil(*c, text, "> ", true)) return std::nullopt;
      trips.loginMs += Since(start) / rounds;
      if (i + 1 < rounds) c->Close();
    }
    for (int i = 0; i < rounds; ++i) {
      for (const std::string& line : lines) {
        const auto start = std::chrono::steady_clock::now();
        if (c->Send(line) != static_cast<long>(line.size())) return std::nullopt;
        if (!ReadUntil(*c, text, line, false) || !ReadUntil(*c, text, "\r\n> ", true)) {
          return std::nullopt;
        }
        trips.lineMs += Since(start) / (rounds * static_cast<double>(lines.size()));
      }
    }
    c->Close();
    return trips;
  }

 private:
  static double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
  }
  // Reads until `key` is in the text (atEnd: ends it); 5 s at most.
  static bool ReadUntil(Connection& c, std::string& text, std::string_view key, bool atEnd) {
    char buffer[4096];
    for (;;) {
      const std::size_t at = text.find(key);
      if (at != std::string::npos && (!atEnd || at + key.size() == text.size())) {
        text.erase(0, at + key.size());
        return true;
      }
      const ReceiveResult r = c.Receive(buffer, sizeof buffer, 5000);
      if (r.status != IoStatus::kOk) return false;
      text.append(buffer, r.count);
    }
  }
};

}  // namespace quorvik::bench
