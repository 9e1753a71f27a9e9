#include "platform/tcp_connection.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <map>

#include "platform/wait_hook.h"

namespace quorvik {
namespace {

// A TCP listener on 127.0.0.1 with a port of the system's choosing.
class Listener {
 public:
  Listener() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(fd_, 4);
    socklen_t length = sizeof address;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  ~Listener() {
    if (peer_ >= 0) close(peer_);
    close(fd_);
  }
  std::uint16_t port() const { return port_; }
  // The accepted peer of the one connection made to this listener.
  int Peer() {
    if (peer_ < 0) peer_ = accept(fd_, nullptr, nullptr);
    return peer_;
  }
  std::string PeerReads() {
    char buffer[256];
    const ssize_t n = recv(Peer(), buffer, sizeof buffer, 0);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
  }
  void PeerSends(std::string_view bytes) { send(Peer(), bytes.data(), bytes.size(), 0); }
  void ClosePeer() {
    close(Peer());
    peer_ = -2;
  }

 private:
  int fd_ = -1;
  int peer_ = -1;
  std::uint16_t port_ = 0;
};

class CountingHook : public WaitHook {
 public:
  void DuringWait() override { ++calls; }
  // Asks for the wait to end once it has run this often (-1: never).
  bool CancelRequested() const override { return cancelAfter >= 0 && calls >= cancelAfter; }
  int calls = 0;
  int cancelAfter = -1;
};

struct Fixture {
  explicit Fixture(TcpOptions options = {}) {
    options.loopbackOnly = true;
    options.waitHook = &hook;
    network = std::make_unique<TcpNetwork>(std::move(options));
    connection = network->CreateConnection();
  }
  bool ConnectToListener() {
    return connection->Open() && connection->Connect("127.0.0.1", listener.port(), 2000);
  }
  std::string Receive(std::size_t size, IoStatus expected) {
    char buffer[256];
    const ReceiveResult r = connection->Receive(buffer, size, 2000);
    EXPECT_EQ(r.status, expected);
    return {buffer, r.count};
  }

  CountingHook hook;
  Listener listener;
  std::unique_ptr<TcpNetwork> network;
  std::unique_ptr<Connection> connection;
};

TEST(TcpConnection, SendsAndReceivesOverLoopback) {
  Fixture f;
  ASSERT_TRUE(f.ConnectToListener());
  EXPECT_EQ(f.connection->Send("version\r\n"), 9);
  EXPECT_EQ(f.listener.PeerReads(), "version\r\n");

  f.listener.PeerSends("version\r\nV1\r\n> ");
  EXPECT_EQ(f.Receive(4, IoStatus::kOk), "vers");  // never more than asked for
  EXPECT_EQ(f.Receive(256, IoStatus::kOk), "ion\r\nV1\r\n> ");

  f.connection->ShutdownSend();
  EXPECT_EQ(f.listener.PeerReads(), "");  // the peer sees the end of our data
}

TEST(TcpConnection, SilentPeerEndsTheReceiveAtItsDeadline) {
  Fixture f;
  ASSERT_TRUE(f.ConnectToListener());
  f.listener.Peer();
  char buffer[16];
  const ReceiveResult r = f.connection->Receive(buffer, sizeof buffer, 4 * kWaitSliceMs);
  EXPECT_EQ(r.status, IoStatus::kTimedOut);
  EXPECT_EQ(r.count, 0u);
  EXPECT_GE(f.hook.calls, 1);  // the front end could repaint meanwhile
}

// A receive ends as timed out at the first slice after the hook asks for it
// (the second here, of the hundred or so a 2 s wait runs); what has arrived
// is still read, and a send is never cut short.
TEST(TcpConnection, TheHookEndsAReceivesWaitButNeverASend) {
  Fixture f;
  ASSERT_TRUE(f.ConnectToListener());
  f.listener.Peer();
  f.hook.cancelAfter = 2;
  f.Receive(16, IoStatus::kTimedOut);
  EXPECT_EQ(f.hook.calls, 2);
  f.listener.PeerSends("> ");
  EXPECT_EQ(f.Receive(16, IoStatus::kOk), "> ");
  EXPECT_EQ(f.connection->Send("bsp mode\r\n"), 10);
  EXPECT_EQ(f.listener.PeerReads(), "bsp mode\r\n");
}

TEST(TcpConnection, PeerCloseReadsAsClosedAfterItsData) {
  Fixture f;
  ASSERT_TRUE(f.ConnectToListener());
  f.listener.PeerSends("bye");
  f.listener.ClosePeer();
  EXPECT_EQ(f.Receive(256, IoStatus::kOk), "bye");
  f.Receive(256, IoStatus::kClosed);
  f.Receive(256, IoStatus::kClosed);
}

TEST(TcpConnection, RedirectReplacesHostAndPort) {
  TcpOptions options;
  Fixture probe;  // only for its listener's port
  options.connectTo = HostPort{"127.0.0.1", probe.listener.port()};
  Fixture f(options);
  ASSERT_TRUE(f.connection->Open());
  // The router address would be refused by the guard; the redirect applies first.
  ASSERT_TRUE(f.connection->Connect("192.168.1.1", 23, 2000));
  f.connection->Send("x\n");
  EXPECT_EQ(probe.listener.PeerReads(), "x\n");
}

TEST(TcpConnection, RedirectNamesTheAddressConnectedTo) {
  Fixture probe;
  TcpOptions options;
  options.connectTo = HostPort{"localhost", probe.listener.port()};
  options.resolver = [](const std::string&) { return std::vector<std::uint32_t>{0x7F000001}; };
  Fixture f(options);
  ASSERT_TRUE(f.connection->Open());
  ASSERT_TRUE(f.connection->Connect("192.168.1.1", 23, 2000));
  EXPECT_EQ(f.connection->RedirectedTo(), "127.0.0.1:" + std::to_string(probe.listener.port()));
  Fixture direct;
  ASSERT_TRUE(direct.ConnectToListener());
  EXPECT_EQ(direct.connection->RedirectedTo(), "");
}

// IPv6 loopback, as --connect-to [::1]:PORT gives it.
TEST(TcpConnection, ConnectsToIpv6Loopback) {
  const int fd = socket(AF_INET6, SOCK_STREAM, 0);
  sockaddr_in6 address{};
  address.sin6_family = AF_INET6;
  address.sin6_addr = in6addr_loopback;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    GTEST_SKIP() << "no IPv6 loopback here";
  }
  listen(fd, 1);
  socklen_t length = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  const std::uint16_t port = ntohs(address.sin6_port);

  TcpOptions options;
  options.connectTo = ParseHostPort("[::1]:" + std::to_string(port));
  ASSERT_TRUE(options.connectTo);
  Fixture f(options);  // with the loopback guard on
  ASSERT_TRUE(f.connection->Open());
  ASSERT_TRUE(f.connection->Connect("192.168.1.1", 23, 2000));
  EXPECT_EQ(f.connection->RedirectedTo(), "[::1]:" + std::to_string(port));
  const int peer = accept(fd, nullptr, nullptr);
  EXPECT_EQ(f.connection->Send("version\r\n"), 9);
  char buffer[16];
  EXPECT_EQ(recv(peer, buffer, sizeof buffer, 0), 9);
  send(peer, "> ", 2, 0);
  EXPECT_EQ(f.Receive(16, IoStatus::kOk), "> ");
  close(peer);
  close(fd);
}

TEST(TcpConnection, GuardRefusesEveryAddressOutsideLoopbackBeforeConnecting) {
  const std::map<std::string, std::vector<std::uint32_t>> names = {
      {"router.example", {0x0A000001}},
      {"mixed.example", {0x7F000001, 0xC0A80101}},
      {"127.0.0.1", {0x7F000001}},
  };
  struct Case {
    const char* host;
    bool useResolver;
    const char* redirect;
  };
  const Case cases[] = {
      {"10.0.0.1", false, nullptr},
      {"192.168.1.1", false, nullptr},
      {"167772161", false, nullptr},  // 10.0.0.1 written as one number
      {"router.example", true, nullptr},
      {"mixed.example", true, nullptr},
      {"127.0.0.1", false, "10.0.0.1:23"},
      {"::ffff:10.0.0.1", false, nullptr},  // IPv4 written as IPv6
      {"127.0.0.1", false, "[::ffff:10.0.0.1]:23"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.host);
    TcpOptions options;
    if (c.useResolver) {
      options.resolver = [&names](const std::string& host) {
        const auto found = names.find(host);
        return found == names.end() ? std::vector<std::uint32_t>{} : found->second;
      };
    }
    if (c.redirect) options.connectTo = ParseHostPort(c.redirect);
    Fixture f(options);
    ASSERT_TRUE(f.connection->Open());
    EXPECT_FALSE(f.connection->Connect(c.host, 23, 60000));
    EXPECT_EQ(f.hook.calls, 0);  // no connect wait was ever started
    if (!c.redirect) {
      // The socket is untouched: it still connects where the guard allows.
      EXPECT_TRUE(f.connection->Connect("127.0.0.1", f.listener.port(), 2000));
    }
  }
}

TEST(TcpConnection, FailsOnAClosedPortAndWithoutASocket) {
  int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  close(probe);  // bound, never listened: nothing accepts on that port

  Fixture f;
  EXPECT_FALSE(f.connection->Connect("127.0.0.1", f.listener.port(), 2000));  // not opened
  ASSERT_TRUE(f.connection->Open());
  EXPECT_FALSE(f.connection->Connect("127.0.0.1", ntohs(address.sin_port), 2000));

  f.connection->Close();
  char buffer[8];
  EXPECT_EQ(f.connection->Send("x"), -1);
  EXPECT_EQ(f.connection->Receive(buffer, sizeof buffer, 10).status, IoStatus::kError);
}

TEST(ParseHostPort, AcceptsHostColonPortOnly) {
  struct Case {
    const char* text;
    std::optional<std::pair<std::string, std::uint16_t>> parsed;
  };
  const Case cases[] = {
      {"127.0.0.1:2323", std::pair<std::string, std::uint16_t>{"127.0.0.1", 2323}},
      {"localhost:1", std::pair<std::string, std::uint16_t>{"localhost", 1}},
      {"h:65535", std::pair<std::string, std::uint16_t>{"h", 65535}},
      {"h:65536", std::nullopt},
      {"h:0", std::nullopt},
      {"h:", std::nullopt},
      {":23", std::nullopt},
      {"h", std::nullopt},
      {"h:2x", std::nullopt},
      {"h:-1", std::nullopt},
      {"a:b:23", std::nullopt},
      {"h:0000023", std::nullopt},
      {"", std::nullopt},
      {"[::1]:2323", std::pair<std::string, std::uint16_t>{"::1", 2323}},
      {"[127.0.0.1]:23", std::pair<std::string, std::uint16_t>{"127.0.0.1", 23}},
      {"::1:2323", std::nullopt},
      {"[::1]", std::nullopt},
      {"[::1]:", std::nullopt},
      {"[::1]2323", std::nullopt},
      {"[]:23", std::nullopt},
      {"[[::1]]:23", std::nullopt},
      {"[::1:23", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto parsed = ParseHostPort(c.text);
    ASSERT_EQ(parsed.has_value(), c.parsed.has_value());
    if (parsed) {
      EXPECT_EQ(parsed->host, c.parsed->first);
      EXPECT_EQ(parsed->port, c.parsed->second);
      // Written back, it reads the same.
      const auto again = ParseHostPort(FormatHostPort(*parsed));
      ASSERT_TRUE(again.has_value());
      EXPECT_EQ(again->host, parsed->host);
      EXPECT_EQ(again->port, parsed->port);
    }
  }
  EXPECT_EQ(RedirectHint({"::1", 40123}), "Connections go to [::1]:40123");
}

TEST(LoopbackOnlyFromEnvironment, OnlyOneMeansOn) {
  const char* old = std::getenv("QUORVIK_LOOPBACK_ONLY");
  const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  const std::pair<const char*, bool> cases[] = {{"1", true},    {"0", false},  {"", false},
                                                {"yes", false}, {"11", false}, {nullptr, false}};
  for (const auto& [value, on] : cases) {
    if (value) {
      setenv("QUORVIK_LOOPBACK_ONLY", value, 1);
    } else {
      unsetenv("QUORVIK_LOOPBACK_ONLY");
    }
    EXPECT_EQ(LoopbackOnlyFromEnvironment(), on) << (value ? value : "(unset)");
  }
  if (saved) {
    setenv("QUORVIK_LOOPBACK_ONLY", saved->c_str(), 1);
  } else {
    unsetenv("QUORVIK_LOOPBACK_ONLY");
  }
}

}  // namespace
}  // namespace quorvik
