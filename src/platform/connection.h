// Connection: one client stream connection to a router, and Network, which
// makes them.
//
// The channel drives a connection through exactly these steps: create the
// socket (Open), connect with a bounded wait, send whole command lines,
// receive with a deadline, shut down the sending direction, close. Every wait
// is bounded, so a silent or unreachable peer can never hang the console.
// Real implementation: TcpNetwork (tcp_connection.h); in-process fake:
// sim::SimNetwork (sim/sim_network.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace quorvik {

enum class IoStatus {
  kOk,        // at least one byte was received
  kClosed,    // the peer closed its sending direction: no more data will come
  kTimedOut,  // the deadline passed with nothing received
  kError,     // the connection failed
};

struct ReceiveResult {
  IoStatus status = IoStatus::kError;
  std::size_t count = 0;  // bytes written into the buffer; > 0 only with kOk
};

class Connection {
 public:
  virtual ~Connection() = default;

  // Creates the underlying socket. False when the platform refuses.
  virtual bool Open() = 0;

  // Connects to host (a dotted quad or a name) and port, waiting at most
  // timeoutMs. False when the connection cannot be made in that time, or
  // when the connection guard refuses the address.
  virtual bool Connect(const std::string& host, std::uint16_t port, std::uint32_t timeoutMs) = 0;

  // Sends every byte of data. Returns the count sent, or -1 on an error.
  virtual long Send(std::string_view data) = 0;

  // Waits at most timeoutMs for data, then returns what has arrived, up to
  // size bytes. Returns at once when data is already waiting or the peer has
  // closed.
  virtual ReceiveResult Receive(char* buffer, std::size_t size, std::uint32_t timeoutMs) = 0;

  virtual void ShutdownSend() = 0;
  virtual void Close() = 0;

  // When a redirect sent the connection elsewhere than the host and port
  // asked for: the address it went to, as "HOST:PORT" ("[HOST]:PORT" for
  // IPv6). Empty when it went where it was asked to.
  virtual std::string RedirectedTo() const { return {}; }
};

class Network {
 public:
  virtual ~Network() = default;
  // A new, unopened connection; null when none can be made.
  virtual std::unique_ptr<Connection> CreateConnection() = 0;
};

}  // namespace quorvik
