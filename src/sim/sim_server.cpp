#include "sim/sim_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <deque>
#include <list>
#include <mutex>
#include <thread>

namespace quorvik::sim {
namespace {

using SteadyTime = std::chrono::steady_clock::time_point;

constexpr int kPollMs = 20;

int ListenSocket(const std::string& host, std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  if (::inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) return -1;
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  const int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd, 16) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool SendAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

class SimServer::Impl {
 public:
  explicit Impl(SimRouter& router) : router_(router) {}
  ~Impl() { Stop(); }

  bool Listen(const std::string& host, std::uint16_t port) {
    if (listenFd_ >= 0) return false;
    listenFd_ = ListenSocket(host, port);
    if (listenFd_ < 0) return false;
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&bound), &length);
    host_ = host;
    port_ = ntohs(bound.sin_port);
    return true;
  }

  std::uint16_t port() const { return port_; }

  void Start() {
    if (acceptThread_.joinable()) return;
    stop_ = false;
    acceptThread_ = std::thread([this] { AcceptLoop(); });
  }

  void Stop() {
    stop_ = true;
    if (acceptThread_.joinable()) acceptThread_.join();
    for (Worker& worker : workers_) {
      // Wakes a worker stuck in a send to a client that does not read.
      ::shutdown(worker.fd, SHUT_RDWR);
      worker.thread.join();
      ::close(worker.fd);
    }
    workers_.clear();
    if (listenFd_ >= 0) ::close(listenFd_);
    listenFd_ = -1;
  }

 private:
  // The socket stays open until the thread is joined, so Stop can shut it
  // down without racing a close.
  struct Worker {
    int fd = -1;
    std::thread thread;
    std::atomic<bool> done{false};
  };

  void AcceptLoop() {
    while (!stop_) {
      router_.Poll();
      ReapWorkers();
      // A restarting router is not listening: connections are refused
      // until it is back on the same port.
      if (router_.Refusing()) {
        if (listenFd_ >= 0) ::close(listenFd_);
        listenFd_ = -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        continue;
      }
      if (listenFd_ < 0) {
        listenFd_ = ListenSocket(host_, port_);
        if (listenFd_ < 0) {
          std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
          continue;
        }
      }
      pollfd wait{listenFd_, POLLIN, 0};
      if (::poll(&wait, 1, kPollMs) <= 0) continue;
      const int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      const std::optional<SessionId> session = router_.OpenSession();
      if (!session) {
        ::close(client);
        continue;
      }
      Worker& worker = workers_.emplace_back();
      worker.fd = client;
      worker.thread = std::thread([this, client, id = *session, &worker] {
        Serve(client, id);
        worker.done = true;
      });
    }
  }

  void ReapWorkers() {
    for (auto it = workers_.begin(); it != workers_.end();) {
      if (it->done) {
        it->thread.join();
        ::close(it->fd);
        it = workers_.erase(it);
      } else {
        ++it;
      }
    }
  }

  // Moves bytes between one client and its session until either side ends.
  void Serve(int fd, SessionId id) {
    struct Timed {
      std::string bytes;
      SteadyTime readyAt;
    };
    std::deque<Timed> queue;
    SteadyTime lastReadyAt = std::chrono::steady_clock::now();
    bool clientOpen = true;
    while (!stop_ && clientOpen) {
      const SteadyTime now = std::chrono::steady_clock::now();
      for (OutputChunk& chunk : router_.TakeOutput(id)) {
        lastReadyAt = std::max(lastReadyAt, now) + std::chrono::milliseconds(chunk.delayMs);
        queue.push_back({std::move(chunk.bytes), lastReadyAt});
      }
      bool sendFailed = false;
      while (!queue.empty() && queue.front().readyAt <= std::chrono::steady_clock::now()) {
        sendFailed = !SendAll(fd, queue.front().bytes);
        queue.pop_front();
        if (sendFailed) break;
      }
      if (sendFailed) break;
      if (queue.empty() && router_.SessionEnded(id)) {
        ::shutdown(fd, SHUT_WR);
        break;
      }
      int waitMs = kPollMs;
      if (!queue.empty()) {
        const auto untilNext = std::chrono::duration_cast<std::chrono::milliseconds>(
            queue.front().readyAt - std::chrono::steady_clock::now());
        waitMs = std::clamp(static_cast<int>(untilNext.count()), 0, kPollMs);
      }
      pollfd wait{fd, POLLIN, 0};
      if (::poll(&wait, 1, waitMs) <= 0) continue;
      char buffer[4096];
      const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        clientOpen = false;
      } else {
        router_.Input(id, std::string_view(buffer, static_cast<std::size_t>(n)));
      }
    }
    router_.CloseSession(id);
  }

  SimRouter& router_;
  std::string host_;
  std::uint16_t port_ = 0;
  int listenFd_ = -1;  // owned by the accept thread while it runs
  std::atomic<bool> stop_{false};
  std::thread acceptThread_;
  std::list<Worker> workers_;  // only the accept thread and Stop touch it
};

SimServer::SimServer(SimRouter& router) : impl_(std::make_unique<Impl>(router)) {}
SimServer::~SimServer() = default;
bool SimServer::Listen(const std::string& host, std::uint16_t port) {
  return impl_->Listen(host, port);
}
std::uint16_t SimServer::port() const {
  return impl_->port();
}
void SimServer::Start() {
  impl_->Start();
}
void SimServer::Stop() {
  impl_->Stop();
}

}  // namespace quorvik::sim
