// TcpNetwork and TcpConnection: the POSIX TCP implementation of Connection.
//
// Connect is non-blocking with a bounded wait. Name resolution uses
// getaddrinfo (IPv4). Two policies live here, because this is the one place
// every router connection passes through:
//   - redirect: with --connect-to HOST:PORT every connection goes to that
//     address whatever the router address says;
//   - guard: with QUORVIK_LOOPBACK_ONLY=1 in the environment, every address
//     outside 127.0.0.0/8 (after redirect and resolution) is refused.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/connection.h"

namespace quorvik {

class WaitHook;

struct HostPort {
  std::string host;
  std::uint16_t port = 0;
};

// Parses "HOST:PORT" (port 1..65535). nullopt on any other text.
std::optional<HostPort> ParseHostPort(const std::string& text);

// True when the environment asks for the loopback-only guard.
bool LoopbackOnlyFromEnvironment();

struct TcpOptions {
  std::optional<HostPort> connectTo;  // redirect every connection here
  bool loopbackOnly = LoopbackOnlyFromEnvironment();
  WaitHook* waitHook = nullptr;  // run while connect and receive wait
  // Name resolution: the IPv4 addresses (host byte order) a host text stands
  // for, empty when it stands for none. Unset: getaddrinfo. Tests set it to
  // play names that resolve anywhere without a name server.
  std::function<std::vector<std::uint32_t>(const std::string& host)> resolver;
};

class TcpNetwork : public Network {
 public:
  explicit TcpNetwork(TcpOptions options = {}) : options_(std::move(options)) {}
  std::unique_ptr<Connection> CreateConnection() override;
  TcpOptions& options() { return options_; }

 private:
  TcpOptions options_;
};

}  // namespace quorvik
