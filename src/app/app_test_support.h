// Test support for the app's tests: a simulated router on a virtual clock
// behind a Network that can fail on purpose, and a temporary directory for
// factory-default files.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/connection.h"
#include "sim/sim_network.h"
#include "sim/sim_router.h"

namespace quorvik::testing {

// Wraps a Network: the connections numbered in failCreate (1 = the first
// CreateConnection) cannot be made, and a Send of exactly shortSendOf goes
// out without its last byte and reports that shorter count. onSend, when
// set, sees every Send's bytes before they go out (to note what the
// console showed at that moment).
class FaultyNetwork : public Network {
 public:
  explicit FaultyNetwork(Network& inner) : inner_(inner) {}

  std::set<int> failCreate;
  std::string shortSendOf;
  std::function<void(std::string_view)> onSend;
  int created = 0;

  std::unique_ptr<Connection> CreateConnection() override {
    ++created;
    if (failCreate.count(created) != 0) return nullptr;
    std::unique_ptr<Connection> inner = inner_.CreateConnection();
    if (!inner) return nullptr;
    return std::make_unique<Faulty>(std::move(inner), *this);
  }

 private:
  class Faulty : public Connection {
   public:
    Faulty(std::unique_ptr<Connection> inner, FaultyNetwork& network)
        : inner_(std::move(inner)), network_(network) {}
    bool Open() override { return inner_->Open(); }
    bool Connect(const std::string& host, std::uint16_t port, std::uint32_t timeoutMs) override {
      return inner_->Connect(host, port, timeoutMs);
    }
    long Send(std::string_view data) override {
      if (network_.onSend) network_.onSend(data);
      if (!network_.shortSendOf.empty() && data == network_.shortSendOf) {
        return inner_->Send(data.substr(0, data.size() - 1));
      }
      return inner_->Send(data);
    }
    ReceiveResult Receive(char* buffer, std::size_t size, std::uint32_t timeoutMs) override {
      return inner_->Receive(buffer, size, timeoutMs);
    }
    void ShutdownSend() override { inner_->ShutdownSend(); }
    void Close() override { inner_->Close(); }

   private:
    std::unique_ptr<Connection> inner_;
    FaultyNetwork& network_;
  };

  Network& inner_;
};

inline sim::SimOptions RouterOptions() {
  sim::SimOptions options;
  options.password = "admin";
  options.firmwareVersion = "4.1.7";
  return options;
}

// The simulated router and the network that reaches it.
struct SimRig {
  VirtualClock clock;
  sim::SimRouter router{RouterOptions(), clock};
  sim::SimNetwork simNetwork{router, clock};
  FaultyNetwork network{simNetwork};
};

// A fresh directory for the test's files, removed afterwards.
class TempDir {
 public:
  // Unique per run (mkdtemp), so two runs of the suite at once (say the
  // normal and the sanitizer build) never share a file.
  TempDir() {
    std::string pattern =
        (std::filesystem::path(::testing::TempDir()) / "quorvik_app_XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path Write(const std::string& name, const std::string& bytes) const {
    const auto file = path_ / name;
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace quorvik::testing
