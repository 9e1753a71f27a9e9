#include "sim/sim_network.h"

#include <algorithm>
#include <cstring>
#include <deque>

namespace quorvik::sim {
namespace {

// Wrap-safe "a is later than b" for tick counts.
bool Later(std::uint32_t a, std::uint32_t b) {
  return static_cast<std::int32_t>(a - b) > 0;
}

class SimConnection : public Connection {
 public:
  SimConnection(SimRouter& router, VirtualClock& clock, const bool& refuse)
      : router_(router), clock_(clock), refuse_(refuse) {}
  ~SimConnection() override { Close(); }

  // A fresh socket, as on TCP: a session this connection still had is
  // closed, and the next Connect starts a new one.
  bool Open() override {
    Close();
    opened_ = true;
    shutDown_ = false;
    return true;
  }

  bool Connect(const std::string&, std::uint16_t, std::uint32_t) override {
    if (!opened_ || session_ || refuse_) return false;
    session_ = router_.OpenSession();
    if (!session_) return false;
    lastReadyAt_ = clock_.NowMs();
    Collect();
    return true;
  }

  long Send(std::string_view data) override {
    if (!session_ || shutDown_) return -1;
    // After the router has closed, bytes go out and are lost, as on TCP.
    router_.Input(*session_, data);
    Collect();
    return static_cast<long>(data.size());
  }

  ReceiveResult Receive(char* buffer, std::size_t size, std::uint32_t timeoutMs) override {
    if (!session_ || size == 0) return {IoStatus::kError, 0};
    Collect();
    if (pending_.empty() && !router_.SessionEnded(*session_)) {
      // Nothing more comes unless timed work on the router produces it.
      clock_.Advance(timeoutMs);
      router_.Poll();
      Collect();
      if (pending_.empty()) {
        return router_.SessionEnded(*session_) ? ReceiveResult{IoStatus::kClosed, 0}
                                               : ReceiveResult{IoStatus::kTimedOut, 0};
      }
    }
    if (pending_.empty()) return {IoStatus::kClosed, 0};

    const std::uint32_t now = clock_.NowMs();
    if (Later(pending_.front().readyAt, now)) {
      const std::uint32_t wait = pending_.front().readyAt - now;
      if (wait > timeoutMs) {
        clock_.Advance(timeoutMs);
        return {IoStatus::kTimedOut, 0};
      }
      clock_.Advance(wait);
    }
    return Deliver(buffer, size);
  }

  void ShutdownSend() override {
    if (session_) router_.CloseSession(*session_);
    shutDown_ = true;
  }

  void Close() override {
    if (session_) router_.CloseSession(*session_);
    session_.reset();
    pending_.clear();
  }

 private:
  struct Pending {
    std::string bytes;
    std::uint32_t readyAt;
  };

  void Collect() {
    for (OutputChunk& chunk : router_.TakeOutput(*session_)) {
      const std::uint32_t now = clock_.NowMs();
      const std::uint32_t from = Later(lastReadyAt_, now) ? lastReadyAt_ : now;
      lastReadyAt_ = from + chunk.delayMs;
      pending_.push_back({std::move(chunk.bytes), lastReadyAt_});
    }
  }

  // Everything that is ready now, up to size bytes.
  ReceiveResult Deliver(char* buffer, std::size_t size) {
    const std::uint32_t now = clock_.NowMs();
    std::size_t count = 0;
    while (count < size && !pending_.empty() && !Later(pending_.front().readyAt, now)) {
      Pending& front = pending_.front();
      const std::size_t take = std::min(size - count, front.bytes.size());
      std::memcpy(buffer + count, front.bytes.data(), take);
      count += take;
      front.bytes.erase(0, take);
      if (front.bytes.empty()) pending_.pop_front();
    }
    return {IoStatus::kOk, count};
  }

  SimRouter& router_;
  VirtualClock& clock_;
  const bool& refuse_;
  bool opened_ = false;
  bool shutDown_ = false;
  std::optional<SessionId> session_;
  std::deque<Pending> pending_;
  std::uint32_t lastReadyAt_ = 0;
};

}  // namespace

std::unique_ptr<Connection> SimNetwork::CreateConnection() {
  return std::make_unique<SimConnection>(router_, clock_, refuseConnections);
}

}  // namespace quorvik::sim
