// FaultyNetwork: a Network that fails on purpose, wrapped around any other
// (the in-process simulated router's, a FakeNetwork), for the tests of what
// the console does when a connection cannot be made or a send goes out short.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/connection.h"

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

}  // namespace quorvik::testing
