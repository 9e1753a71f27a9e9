#include "platform/tcp_connection.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/clock.h"
#include "platform/wait_hook.h"

namespace quorvik {

namespace {

// A send that makes no progress for this long (peer not reading) fails.
constexpr std::uint32_t kSendStallMs = 10000;

// One address a host text stands for: IPv4 or IPv6.
struct Address {
  sockaddr_storage storage{};
  socklen_t length = 0;
  const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&storage); }
  int family() const { return storage.ss_family; }
};

bool IsLoopback(const Address& address) {
  if (address.family() == AF_INET) {
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(address.storage);
    return (ntohl(v4.sin_addr.s_addr) >> 24) == 127;
  }
  if (address.family() == AF_INET6) {
    const in6_addr& v6 = reinterpret_cast<const sockaddr_in6&>(address.storage).sin6_addr;
    if (IN6_IS_ADDR_LOOPBACK(&v6)) return true;
    // ::ffff:127.x.y.z is IPv4 loopback written as IPv6.
    return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
  }
  return false;
}

// "HOST:PORT", or "[HOST]:PORT" for IPv6, with the numeric host.
std::string AddressText(const Address& address) {
  char host[INET6_ADDRSTRLEN] = {};
  if (address.family() == AF_INET) {
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(address.storage);
    inet_ntop(AF_INET, &v4.sin_addr, host, sizeof host);
    return std::string(host) + ":" + std::to_string(ntohs(v4.sin_port));
  }
  const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address.storage);
  inet_ntop(AF_INET6, &v6.sin6_addr, host, sizeof host);
  // Appended: GCC 12 warns (-Wrestrict) about "[" + a temporary at -O3.
  std::string text = "[";
  text += host;
  text += "]:";
  text += std::to_string(ntohs(v6.sin6_port));
  return text;
}

// The addresses for host, in resolver order; empty when it cannot resolve.
std::vector<Address> Resolve(const TcpOptions& options, const std::string& host,
                             std::uint16_t port) {
  std::vector<Address> addresses;
  if (options.resolver) {
    for (std::uint32_t ip : options.resolver(host)) {
      Address address;
      auto& v4 = reinterpret_cast<sockaddr_in&>(address.storage);
      v4.sin_family = AF_INET;
      v4.sin_port = htons(port);
      v4.sin_addr.s_addr = htonl(ip);
      address.length = sizeof v4;
      addresses.push_back(address);
    }
    return addresses;
  }
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  if (getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0) return addresses;
  for (addrinfo* a = found; a != nullptr; a = a->ai_next) {
    const bool known = (a->ai_family == AF_INET && a->ai_addrlen >= sizeof(sockaddr_in)) ||
                       (a->ai_family == AF_INET6 && a->ai_addrlen >= sizeof(sockaddr_in6));
    if (!known || a->ai_addrlen > sizeof(sockaddr_storage)) continue;
    Address address;
    std::memcpy(&address.storage, a->ai_addr, a->ai_addrlen);
    address.length = a->ai_addrlen;
    addresses.push_back(address);
  }
  freeaddrinfo(found);
  return addresses;
}

class TcpConnection : public Connection {
 public:
  explicit TcpConnection(const TcpOptions& options) : options_(options) {}
  ~TcpConnection() override { Close(); }

  // The socket is made for IPv4; Connect makes it again for IPv6 when the
  // address it goes to is one.
  bool Open() override {
    Close();
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    family_ = AF_INET;
    return fd_ >= 0;
  }

  bool Connect(const std::string& host, std::uint16_t port, std::uint32_t timeoutMs) override;
  long Send(std::string_view data) override;
  ReceiveResult Receive(char* buffer, std::size_t size, std::uint32_t timeoutMs) override;

  void ShutdownSend() override {
    if (fd_ >= 0) shutdown(fd_, SHUT_WR);
  }
  void Close() override {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }
  std::string RedirectedTo() const override { return redirectedTo_; }

 private:
  // Polls fd_ for `events` in slices of kWaitSliceMs, running the wait hook
  // between slices, for at most timeoutMs. Returns poll's revents, 0 when the
  // time ran out (or, for a cancellable wait, once the hook asks for the
  // wait to end), -1 on a poll error.
  int WaitFor(short events, std::uint32_t timeoutMs, bool cancellable = false);

  TcpOptions options_;
  int fd_ = -1;
  int family_ = AF_INET;
  std::string redirectedTo_;
  SystemClock clock_;
};

int TcpConnection::WaitFor(short events, std::uint32_t timeoutMs, bool cancellable) {
  const std::uint32_t start = clock_.NowMs();
  for (;;) {
    const std::uint32_t left = RemainingMs(start, clock_.NowMs(), timeoutMs);
    pollfd p{fd_, events, 0};
    // Without a hook there is nothing to run between slices: one poll.
    const std::uint32_t slice =
        options_.waitHook ? std::min<std::uint32_t>(left, kWaitSliceMs) : left;
    const int ready = poll(&p, 1, static_cast<int>(slice));
    if (ready > 0) return p.revents;
    if (ready < 0 && errno != EINTR) return -1;
    if (left == 0) return 0;
    if (options_.waitHook) {
      options_.waitHook->DuringWait();
      if (cancellable && options_.waitHook->CancelRequested()) return 0;
    }
  }
}

bool TcpConnection::Connect(const std::string& host, std::uint16_t port, std::uint32_t timeoutMs) {
  if (fd_ < 0) return false;
  const std::string& targetHost = options_.connectTo ? options_.connectTo->host : host;
  const std::uint16_t targetPort = options_.connectTo ? options_.connectTo->port : port;
  const std::vector<Address> addresses = Resolve(options_, targetHost, targetPort);
  if (addresses.empty()) return false;
  // The guard looks at every address the name stands for: one outside
  // loopback refuses the connection before anything is sent.
  if (options_.loopbackOnly && !std::all_of(addresses.begin(), addresses.end(), IsLoopback)) {
    return false;
  }

  const Address& address = addresses.front();
  if (address.family() != family_) {
    const int fd = socket(address.family(), SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    close(fd_);
    fd_ = fd;
    family_ = address.family();
  }
  redirectedTo_ = options_.connectTo ? AddressText(address) : std::string();
  const int flags = fcntl(fd_, F_GETFL, 0);
  if (flags < 0 || fcntl(fd_, F_SETFL, flags | O_NONBLOCK) < 0) return false;
  if (connect(fd_, address.get(), address.length) == 0) return true;
  if (errno != EINPROGRESS && errno != EINTR) return false;

  if (WaitFor(POLLOUT, timeoutMs) <= 0) return false;
  int error = 0;
  socklen_t length = sizeof error;
  if (getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) < 0) return false;
  return error == 0;
}

long TcpConnection::Send(std::string_view data) {
  if (fd_ < 0) return -1;
  std::size_t sent = 0;
  while (sent < data.size()) {
    const ssize_t n = send(fd_, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (WaitFor(POLLOUT, kSendStallMs) <= 0) return -1;
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return -1;
    }
  }
  return static_cast<long>(sent);
}

ReceiveResult TcpConnection::Receive(char* buffer, std::size_t size, std::uint32_t timeoutMs) {
  if (fd_ < 0) return {IoStatus::kError, 0};
  const std::uint32_t start = clock_.NowMs();
  for (;;) {
    const int events =
        WaitFor(POLLIN, RemainingMs(start, clock_.NowMs(), timeoutMs), /*cancellable=*/true);
    if (events < 0) return {IoStatus::kError, 0};
    if (events == 0) return {IoStatus::kTimedOut, 0};
    const ssize_t n = recv(fd_, buffer, size, 0);
#ifdef TCP_QUICKACK
    // Each read is acknowledged at once: a router whose Telnet server
    // holds small writes until the last one is acknowledged (Nagle) would
    // otherwise wait for the delayed acknowledgement, some 40 ms, in the
    // middle of the answers to lines sent back to back.
    const int quickAck = 1;
    setsockopt(fd_, IPPROTO_TCP, TCP_QUICKACK, &quickAck, sizeof quickAck);
#endif
    if (n > 0) return {IoStatus::kOk, static_cast<std::size_t>(n)};
    if (n == 0) return {size == 0 ? IoStatus::kOk : IoStatus::kClosed, 0};
    if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return {IoStatus::kError, 0};
  }
}

}  // namespace

std::string FormatHostPort(const HostPort& address) {
  const bool v6 = address.host.find(':') != std::string::npos;
  return (v6 ? "[" + address.host + "]" : address.host) + ":" + std::to_string(address.port);
}

std::string RedirectHint(const HostPort& address) {
  return "Connections go to " + FormatHostPort(address);
}

std::optional<HostPort> ParseHostPort(const std::string& text) {
  std::string host;
  std::size_t colon = 0;
  if (!text.empty() && text.front() == '[') {
    // [IPv6]:PORT
    const std::size_t close = text.find(']');
    if (close == std::string::npos || close == 1 || close + 1 >= text.size() ||
        text[close + 1] != ':') {
      return std::nullopt;
    }
    host = text.substr(1, close - 1);
    if (host.find_first_of("[]") != std::string::npos) return std::nullopt;
    colon = close + 1;
  } else {
    colon = text.find(':');
    if (colon == std::string::npos || colon == 0 ||
        text.find(':', colon + 1) != std::string::npos) {
      return std::nullopt;
    }
    host = text.substr(0, colon);
  }
  const std::string digits = text.substr(colon + 1);
  if (digits.empty() || digits.size() > 5) return std::nullopt;
  unsigned port = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    port = port * 10 + static_cast<unsigned>(c - '0');
  }
  if (port < 1 || port > 65535) return std::nullopt;
  return HostPort{host, static_cast<std::uint16_t>(port)};
}

bool LoopbackOnlyFromEnvironment() {
  const char* value = std::getenv("QUORVIK_LOOPBACK_ONLY");
  return value != nullptr && std::string_view(value) == "1";
}

std::unique_ptr<Connection> TcpNetwork::CreateConnection() {
  return std::make_unique<TcpConnection>(options_);
}

}  // namespace quorvik
