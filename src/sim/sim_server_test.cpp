// SimServer over real loopback TCP (127.0.0.1, a free port).
#include "sim/sim_server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/clock.h"

namespace quorvik::sim {
namespace {

// A blocking loopback client; every read waits at most two seconds, so a
// broken server fails the test instead of hanging it.
class TcpClient {
 public:
  ~TcpClient() {
    if (fd_ >= 0) ::close(fd_);
  }

  bool Connect(std::uint16_t port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }

  void Send(const std::string& text) {
    ASSERT_EQ(::send(fd_, text.data(), text.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(text.size()));
  }

  // Reads until `until` has arrived or the peer closed.
  std::string ReadUntil(const std::string& until) {
    std::string text;
    while (text.find(until) == std::string::npos) {
      pollfd wait{fd_, POLLIN, 0};
      if (::poll(&wait, 1, 2000) <= 0) break;
      char buffer[1024];
      const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
      if (n <= 0) {
        closed = true;
        break;
      }
      text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
  }

  bool closed = false;

 private:
  int fd_ = -1;
};

TEST(SimServerTest, ServesTheDialogueOverLoopback) {
  SystemClock clock;
  SimOptions options;
  options.password = "s3cret";
  options.restartDownMs = 200;
  SimRouter router(options, clock);
  SimServer server(router);
  ASSERT_TRUE(server.Listen("127.0.0.1", 0));
  ASSERT_NE(server.port(), 0);
  server.Start();

  {
    TcpClient first, second;
    ASSERT_TRUE(first.Connect(server.port()));
    ASSERT_TRUE(second.Connect(server.port()));
    EXPECT_TRUE(first.ReadUntil("password: ").ends_with("password: "));
    EXPECT_TRUE(second.ReadUntil("password: ").ends_with("password: "));
    first.Send("s3cret\r\n");
    EXPECT_EQ(first.ReadUntil(">"), "\r\n> ");
    first.Send("version\r\n");
    EXPECT_TRUE(first.ReadUntil("> ").starts_with("version\r\nQuorvik Router Version 4.1.7 "));
    first.Send("@close\r\n");
    EXPECT_EQ(first.ReadUntil("never"), "@close\r\n");
    EXPECT_TRUE(first.closed);

    second.Send("s3cret\r\n");
    second.ReadUntil(">");
    second.Send("restart\r\n");
    second.ReadUntil("never");
    EXPECT_TRUE(second.closed);
  }
  EXPECT_EQ(router.Received(), "s3cret\r\nversion\r\n@close\r\ns3cret\r\nrestart\r\n");

  // Back on the same port once the restart is over (connections are
  // refused meanwhile; how long that lasts in real time is not asserted).
  bool back = false;
  for (int attempt = 0; attempt < 250 && !back; ++attempt) {
    TcpClient later;
    back = later.Connect(server.port()) && later.ReadUntil("password: ").ends_with("password: ");
    if (!back) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(back);
  server.Stop();
}

}  // namespace
}  // namespace quorvik::sim
