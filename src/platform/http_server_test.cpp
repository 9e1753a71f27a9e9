#include "platform/http_server.h"

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace quorvik {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

int ConnectTo(std::uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  timeval limit{10, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  return fd;
}

std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  ssize_t n;
  while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0) text.append(buffer, std::size_t(n));
  return text;
}

std::string Ask(std::uint16_t port, const std::string& request) {
  const int fd = ConnectTo(port);
  if (fd < 0) return "<no connection>";
  ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  std::string answer = ReadAll(fd);
  ::close(fd);
  return answer;
}

class HttpServerTest : public ::testing::Test {
 protected:
  HttpServerTest() {
    std::string error;
    EXPECT_TRUE(server.Listen("127.0.0.1", 0, error)) << error;
    server.Start();
  }
  HttpServer server{[](const std::string& path) -> std::optional<HttpResponse> {
                      if (path != "/metrics") return std::nullopt;
                      return HttpResponse{200, "text/plain; version=0.0.4; charset=utf-8", "a 1\n"};
                    },
                    300};
};

TEST_F(HttpServerTest, AnswersItsPathAndNoOther) {
  struct Case {
    std::string request;
    std::string head;
    std::string body;
  };
  const Case cases[] = {
      {"GET /metrics HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 200 OK\r\n", "\r\n\r\na 1\n"},
      {"GET /metrics?x=1 HTTP/1.0\r\n\r\n", "HTTP/1.1 200 OK\r\n", "\r\n\r\na 1\n"},
      {"GET /metrics HTTP/1.1\n\n", "HTTP/1.1 200 OK\r\n", "\r\n\r\na 1\n"},
      {"HEAD /metrics HTTP/1.1\r\n\r\n", "HTTP/1.1 200 OK\r\n", "Content-Length: 4\r\n"},
      {"GET / HTTP/1.1\r\n\r\n", "HTTP/1.1 404 Not Found\r\n", ""},
      {"GET /metrics/x HTTP/1.1\r\n\r\n", "HTTP/1.1 404 Not Found\r\n", ""},
      {"POST /metrics HTTP/1.1\r\n\r\n", "HTTP/1.1 405 Method Not Allowed\r\n", ""},
      {"hello\r\n\r\n", "HTTP/1.1 400 Bad Request\r\n", ""},
      {"GET /" + std::string(HttpServer::kMaxRequestBytes, 'a'), "HTTP/1.1 400 Bad Request\r\n",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request.substr(0, 40));
    const std::string answer = Ask(server.port(), c.request);
    EXPECT_THAT(answer, StartsWith(c.head));
    EXPECT_THAT(answer, HasSubstr(c.body));
    EXPECT_THAT(answer, HasSubstr("Connection: close\r\n"));
  }
  EXPECT_THAT(Ask(server.port(), "GET /metrics HTTP/1.1\r\n\r\n"),
              HasSubstr("Content-Type: text/plain; version=0.0.4; charset=utf-8\r\n"));
  EXPECT_THAT(Ask(server.port(), "HEAD /metrics HTTP/1.1\r\n\r\n"), Not(HasSubstr("a 1\n")));
}

TEST_F(HttpServerTest, ClientsThatSendNothingHoldNoOneElse) {
  // More silent clients than the server serves at once.
  std::vector<int> silent;
  for (int i = 0; i < HttpServer::kMaxClients + 2; ++i) silent.push_back(ConnectTo(server.port()));
  // Those beyond the limit wait in the listen queue; once the silent ones
  // are dropped at their time limit, a real request is answered.
  EXPECT_THAT(Ask(server.port(), "GET /metrics HTTP/1.1\r\n\r\n"), StartsWith("HTTP/1.1 200 OK"));
  for (int fd : silent) ::close(fd);
}

TEST_F(HttpServerTest, AClientGoneMidRequestIsDropped) {
  for (int i = 0; i < 3; ++i) {
    const int fd = ConnectTo(server.port());
    ::send(fd, "GET /met", 8, MSG_NOSIGNAL);
    ::close(fd);
  }
  EXPECT_THAT(Ask(server.port(), "GET /metrics HTTP/1.1\r\n\r\n"), StartsWith("HTTP/1.1 200 OK"));
}

TEST(HttpServerLoopbackTest, TellsLoopbackAddresses) {
  EXPECT_TRUE(IsLoopbackIpv4("127.0.0.1"));
  EXPECT_TRUE(IsLoopbackIpv4("127.255.1.2"));
  EXPECT_FALSE(IsLoopbackIpv4("0.0.0.0"));
  EXPECT_FALSE(IsLoopbackIpv4("128.0.0.1"));
  EXPECT_FALSE(IsLoopbackIpv4("localhost"));
}

}  // namespace
}  // namespace quorvik
