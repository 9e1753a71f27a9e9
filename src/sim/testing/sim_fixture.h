// Test helpers for the simulated router: a raw client that drives a
// SimNetwork connection the way a console would, and a word splitter that
// reads listings as the console does (lines end at "\n", words are
// separated by runs of spaces, a leading space gives an empty first word).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "sim/adsl_line.h"
#include "sim/families.h"
#include "sim/sim_network.h"
#include "sim/sim_router.h"

namespace quorvik::sim {

// A configuration in test messages: the lines that rebuild it from the
// factory one.
inline void PrintTo(const RouterState& state, std::ostream* out) {
  *out << "RouterState {";
  for (const std::string& line : BuiltInCommands().SaveLines(state)) *out << "\n  " << line;
  *out << " }";
}

}  // namespace quorvik::sim

namespace quorvik::sim::testing {

// Router actions that do nothing, for running commands without a router.
class NoActions : public RouterActions {
 public:
  const SimOptions& options() const override { return options_; }
  bool SaveConfig() override { return true; }
  void Restart() override {}
  std::string QueueBatch(std::string) override { return {}; }
  std::vector<std::string> QueuedBatch() const override { return {}; }
  void ClearBatch() override {}
  void SetBatchDelay(std::uint32_t) override {}
  std::string ExecuteBatch() override { return {}; }

 private:
  SimOptions options_;
};

// A configuration and the built-in commands, without sessions: Run gives a
// command line's output lines.
struct Commands {
  explicit Commands(RouterState start = DefaultRouterState()) : state(std::move(start)) {}

  std::string Run(std::string_view line, bool restoring = false) {
    CommandContext context(state, adsl, actions, 0);
    context.restoring = restoring;
    if (!registry.Run(context, line)) return "(unknown)";
    return context.output;
  }

  RouterState state;
  CommandRegistry registry = BuiltInCommands();
  AdslLine adsl{AdslMode::kMulti, 1, 0};
  NoActions actions;
};

// The lines a family saves for state, replayed into the factory
// configuration as the router replays its state file.
inline RouterState Replay(const std::vector<std::string>& lines) {
  Commands commands;
  for (const std::string& line : lines) {
    const std::string output = commands.Run(line, true);
    EXPECT_EQ(output, "") << line;
  }
  return commands.state;
}

// The k-th word (from 1) of the n-th complete line holding key.
inline std::optional<std::string> WordOf(const std::string& reply, std::string_view key, int k,
                                         int n = 1) {
  std::size_t pos = 0;
  while (pos < reply.size()) {
    const std::size_t end = reply.find('\n', pos);
    if (end == std::string::npos) return std::nullopt;
    std::string line = reply.substr(pos, end - pos);
    pos = end + 1;
    if (line.find(key) == std::string::npos || --n > 0) continue;
    std::erase(line, '\r');
    std::string word;
    for (int i = 0; i < k; ++i) {
      const std::size_t space = line.find(' ');
      word = line.substr(0, space);
      if (space == std::string::npos) break;
      line.erase(0, space + 1);
      while (!line.empty() && line.front() == ' ') line.erase(0, 1);
    }
    return word;
  }
  return std::nullopt;
}

// Complete lines holding key.
inline int LinesWith(const std::string& reply, std::string_view key) {
  int count = 0;
  std::size_t pos = 0;
  for (std::size_t end; (end = reply.find('\n', pos)) != std::string::npos; pos = end + 1) {
    if (std::string_view(reply).substr(pos, end - pos).find(key) != std::string_view::npos) ++count;
  }
  return count;
}

// One connection to the router, read with the virtual clock.
class Client {
 public:
  Client(Network& network) : connection_(network.CreateConnection()) {}

  bool Connect() { return connection_->Open() && connection_->Connect("127.0.0.1", 23, 1000); }

  // Reads until `until` shows up in what this call read (or the wait,
  // counted in virtual time, runs out, or the router closes). Returns all
  // that was read.
  std::string ReadUntil(std::string_view until, std::uint32_t limitMs = 5000) {
    std::string text;
    std::uint32_t waited = 0;
    // Bounded in reads too, so a connection that returns nothing forever
    // fails the test instead of hanging it.
    for (int read = 0; read < 100000 && text.find(until) == std::string::npos && waited < limitMs;
         ++read) {
      char buffer[2048];
      const ReceiveResult result = connection_->Receive(buffer, sizeof buffer, 100);
      if (result.status == IoStatus::kOk) {
        text.append(buffer, result.count);
        ++reads;
      } else if (result.status == IoStatus::kTimedOut) {
        waited += 100;
      } else {
        closed = true;
        break;
      }
    }
    return text;
  }

  std::string Login(std::string_view password = "admin") {
    banner = ReadUntil("password: ");
    connection_->Send(std::string(password) + "\r\n");
    return ReadUntil(">");
  }

  // Sends one line and reads its reply: from the echo up to the prompt
  // that follows it.
  std::string Exchange(std::string_view line) {
    connection_->Send(line);
    std::string text;
    for (std::uint32_t waited = 0; waited < 5000; waited += 100) {
      const std::size_t echo = text.find(line);
      if (echo != std::string::npos && text.find('>', echo + line.size()) != std::string::npos) {
        return text.substr(echo);
      }
      text += ReadUntil(">", 100);
      if (closed) break;
    }
    return text;
  }

  // Sends the lines one by one, each answered before the next, as the
  // console's scripts go out.
  void Script(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) Exchange(line);
  }

  Connection& connection() { return *connection_; }

  std::string banner;
  bool closed = false;
  int reads = 0;

 private:
  std::unique_ptr<Connection> connection_;
};

// A router on a virtual clock with its in-process network.
struct SimFixture : ::testing::Test {
  explicit SimFixture(SimOptions options = {})
      : router(std::move(options), clock), network(router, clock) {}

  // A logged-in client.
  std::unique_ptr<Client> LoggedIn() {
    auto client = std::make_unique<Client>(network);
    EXPECT_TRUE(client->Connect());
    EXPECT_NE(client->Login(router.options().password).find('>'), std::string::npos);
    return client;
  }

  // Runs a console script on a fresh session and waits out its batch delay.
  void Apply(const std::vector<std::string>& lines) {
    LoggedIn()->Script(lines);
    clock.SleepMs(5000);
  }

  VirtualClock clock{1000};
  SimRouter router;
  SimNetwork network;
};

}  // namespace quorvik::sim::testing
