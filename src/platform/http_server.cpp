#include "platform/http_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace quorvik {

namespace {

std::int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

const char* StatusText(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 400:
      return "Bad Request";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    default:
      return "Error";
  }
}

std::string Serialise(const HttpResponse& response, bool withBody) {
  std::string out = "HTTP/1.1 " + std::to_string(response.status) + ' ' +
                    StatusText(response.status) + "\r\nContent-Type: " + response.contentType +
                    "\r\nContent-Length: " + std::to_string(response.body.size()) +
                    "\r\nConnection: close\r\n\r\n";
  if (withBody) out += response.body;
  return out;
}

HttpResponse Plain(int status, const std::string& text) {
  HttpResponse response;
  response.status = status;
  response.body = text + "\n";
  return response;
}

struct Client {
  int fd = -1;
  std::int64_t deadline = 0;
  std::string request;
  std::string answer;  // empty until the request head is complete
  std::size_t sent = 0;
};

}  // namespace

bool IsLoopbackIpv4(const std::string& host) {
  in_addr parsed{};
  if (::inet_pton(AF_INET, host.c_str(), &parsed) != 1) return false;
  return (ntohl(parsed.s_addr) >> 24) == 127;
}

class HttpServer::Impl {
 public:
  Impl(Handler handler, std::uint32_t clientLimitMs)
      : handler_(std::move(handler)), clientLimitMs_(clientLimitMs) {}
  ~Impl() {
    Stop();
    if (listenFd_ >= 0) ::close(listenFd_);
  }

  bool Listen(const std::string& host, std::uint16_t port, std::string& error) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    if (::inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) {
      error = host + " is not a dotted-quad address";
      return false;
    }
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
      error = std::strerror(errno);
      return false;
    }
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 16) != 0) {
      error = std::strerror(errno);
      ::close(fd);
      return false;
    }
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    listenFd_ = fd;
    return true;
  }

  std::uint16_t port() const { return port_; }

  void Start() {
    if (thread_.joinable() || listenFd_ < 0) return;
    if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) return;
    stop_ = false;
    thread_ = std::thread([this] { Loop(); });
  }

  void Stop() {
    if (!thread_.joinable()) return;
    stop_ = true;
    const char byte = 0;
    (void)!::write(wake_[1], &byte, 1);
    thread_.join();
    ::close(wake_[0]);
    ::close(wake_[1]);
    wake_[0] = wake_[1] = -1;
  }

 private:
  void Loop() {
    std::vector<Client> clients;
    std::vector<pollfd> fds;
    while (!stop_) {
      fds.clear();
      fds.push_back({wake_[0], POLLIN, 0});
      // A full house leaves new connections waiting in the listen queue.
      fds.push_back({listenFd_, static_cast<short>(clients.size() < kMaxClients ? POLLIN : 0), 0});
      std::int64_t now = NowMs();
      int timeout = -1;
      for (const Client& c : clients) {
        fds.push_back({c.fd, static_cast<short>(c.answer.empty() ? POLLIN : POLLOUT), 0});
        const int left = static_cast<int>(c.deadline > now ? c.deadline - now : 0);
        timeout = timeout < 0 ? left : std::min(timeout, left);
      }
      if (::poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) break;
      if (stop_) break;
      now = NowMs();
      for (std::size_t i = 0; i < clients.size(); ++i) {
        Client& c = clients[i];
        const short events = fds[2 + i].revents;
        if (events != 0) Serve(c, events);
        if (c.fd >= 0 && now >= c.deadline) Drop(c);
      }
      std::erase_if(clients, [](const Client& c) { return c.fd < 0; });
      if ((fds[1].revents & POLLIN) != 0) {
        while (clients.size() < kMaxClients) {
          const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
          if (fd < 0) break;
          Client c;
          c.fd = fd;
          c.deadline = now + clientLimitMs_;
          clients.push_back(std::move(c));
        }
      }
    }
    for (Client& c : clients) Drop(c);
  }

  static void Drop(Client& c) {
    if (c.fd >= 0) ::close(c.fd);
    c.fd = -1;
  }

  void Serve(Client& c, short events) {
    if (c.answer.empty()) {
      char buffer[2048];
      while (true) {
        const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
        if (n > 0) {
          c.request.append(buffer, static_cast<std::size_t>(n));
          if (c.request.size() > kMaxRequestBytes) break;
          continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        if (n < 0 && errno == EINTR) continue;
        // Closed or failed before the head was complete: nothing to answer.
        if (c.request.find("\r\n\r\n") == std::string::npos &&
            c.request.find("\n\n") == std::string::npos) {
          Drop(c);
          return;
        }
        break;
      }
      if (c.request.size() > kMaxRequestBytes) {
        c.answer = Serialise(Plain(400, "request too large"), true);
      } else if (c.request.find("\r\n\r\n") != std::string::npos ||
                 c.request.find("\n\n") != std::string::npos) {
        c.answer = Answer(c.request);
      } else {
        return;
      }
    } else if ((events & (POLLERR | POLLHUP)) != 0 && (events & POLLOUT) == 0) {
      Drop(c);
      return;
    }
    while (c.sent < c.answer.size()) {
      const ssize_t n =
          ::send(c.fd, c.answer.data() + c.sent, c.answer.size() - c.sent, MSG_NOSIGNAL);
      if (n > 0) {
        c.sent += static_cast<std::size_t>(n);
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
      Drop(c);
      return;
    }
    ::shutdown(c.fd, SHUT_WR);
    Drop(c);
  }

  std::string Answer(const std::string& request) {
    const std::size_t lineEnd = request.find_first_of("\r\n");
    const std::string line = request.substr(0, lineEnd);
    const std::size_t s1 = line.find(' ');
    const std::size_t s2 = s1 == std::string::npos ? s1 : line.find(' ', s1 + 1);
    if (s2 == std::string::npos || line.compare(s2 + 1, 5, "HTTP/") != 0) {
      return Serialise(Plain(400, "bad request"), true);
    }
    const std::string method = line.substr(0, s1);
    std::string target = line.substr(s1 + 1, s2 - s1 - 1);
    if (method != "GET" && method != "HEAD") {
      HttpResponse response = Plain(405, "method not allowed");
      return Serialise(response, true);
    }
    target = target.substr(0, target.find('?'));
    std::optional<HttpResponse> response = handler_(target);
    if (!response) response = Plain(404, "not found");
    return Serialise(*response, method == "GET");
  }

  Handler handler_;
  std::uint32_t clientLimitMs_;
  int listenFd_ = -1;
  std::uint16_t port_ = 0;
  int wake_[2] = {-1, -1};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

HttpServer::HttpServer(Handler handler, std::uint32_t clientLimitMs)
    : impl_(std::make_unique<Impl>(std::move(handler), clientLimitMs)) {}
HttpServer::~HttpServer() = default;
bool HttpServer::Listen(const std::string& host, std::uint16_t port, std::string& error) {
  return impl_->Listen(host, port, error);
}
std::uint16_t HttpServer::port() const {
  return impl_->port();
}
void HttpServer::Start() {
  impl_->Start();
}
void HttpServer::Stop() {
  impl_->Stop();
}

}  // namespace quorvik
