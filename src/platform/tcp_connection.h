// TcpNetwork and TcpConnection: the POSIX TCP implementation of Connection.
//
// Connect is non-blocking with a bounded wait. Name resolution uses
// getaddrinfo (IPv4 and IPv6; the first address is the one connected to).
// Two policies live here, because this is the one place every router
// connection passes through:
//   - redirect: with --connect-to HOST:PORT (or [IPv6]:PORT) every
//     connection goes to that address whatever the router address says;
//     RedirectedTo() then names the address connected to;
//   - guard: with QUORVIK_LOOPBACK_ONLY=1 in the environment, every address
//     outside loopback (127.0.0.0/8, ::1 and ::ffff:127.0.0.0/104), after
//     redirect and resolution, is refused.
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

// Parses "HOST:PORT" or "[HOST]:PORT" (the form for an IPv6 address; the
// brackets are not part of the host), port 1..65535. nullopt on any other
// text.
std::optional<HostPort> ParseHostPort(const std::string& text);

// "HOST:PORT", or "[HOST]:PORT" for an IPv6 address: the form ParseHostPort
// reads back.
std::string FormatHostPort(const HostPort& address);

// The Log In dialog's hint line when every connection is sent elsewhere
// than the router address says: "Connections go to HOST:PORT".
std::string RedirectHint(const HostPort& address);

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
