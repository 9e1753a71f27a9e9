// FakeNetwork and FakeConnection: a scripted router peer on the VirtualClock,
// for tests of the channel and of every page that talks through it.
//
// Each connection the network makes is backed by a FakeLink that outlives
// it, so a test can look at what was sent after the channel has dropped the
// connection. A link plays back reads queued with a virtual arrival time:
// one queued read is delivered per Receive (so read boundaries are exactly
// the scripted ones); a Receive with nothing due waits on the clock (Advance,
// not Sleep, so VirtualClock::SleptMs counts only the channel's own pauses)
// until the next read arrives or its deadline passes.
//
// Two ways to script:
//   - ScriptNext(): a link for the next connection, with reads placed at a
//     time after the connect, failure switches and an onSend hook;
//   - responder mode (network.responder set): the router answers by itself.
//     On connect it says "password: "; the first complete line sent is taken
//     as the password and answered with "> "; every later complete line
//     ("...\n") is answered, replyDelayMs after it was sent, with one read
//     holding the line's echo byte for byte, then responder(line), then
//     "\r\n> ". responder gets the line exactly as sent, line end included;
//     returning nullopt makes the router say nothing at all to that line.
// Connections beyond the scripted ones get a responder link in responder
// mode, otherwise a silent link (connects, never sends anything).
//
// The network keeps a log of every byte sent over all its connections
// (Sent()), of the complete lines among them (SentLines()), and counts
// connections made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/connection.h"

namespace quorvik {

class FakeNetwork;

class FakeLink {
 public:
  // --- script (set before or while the connection is used) ---
  // A read arriving atMs after the connect (or, once connected, atMs after
  // the connect all the same: times are always counted from the connect).
  void ArriveAfterConnect(std::uint32_t atMs, std::string bytes);
  // A read arriving delayMs from the current virtual time (from an onSend
  // hook, say). Before the connect this means delayMs after the connect.
  void ArriveIn(std::uint32_t delayMs, std::string bytes);
  // The peer closes its sending direction atMs after the connect: once the
  // reads due before then are taken, Receive returns kClosed at once.
  void CloseAfterConnect(std::uint32_t atMs) { closeAtOffset_ = atMs; }

  bool failOpen = false;             // Open() returns false
  bool refuseConnect = false;        // Connect() returns false
  std::uint32_t connectTakesMs = 0;  // virtual time a Connect() takes
  bool failSends = false;            // Send() returns -1
  std::optional<long> sendReturns;   // Send() returns this count instead
  bool readError = false;            // Receive() returns kError at once
  std::string redirectedTo;          // what RedirectedTo() says
  // Runs after every Send with the bytes sent (after they are logged).
  std::function<void(FakeLink&, std::string_view)> onSend;

  // --- observation ---
  const std::string& sent() const { return sent_; }
  bool opened() const { return opened_; }
  bool connected() const { return connected_; }
  bool shutDown() const { return shutDown_; }
  bool closed() const { return closed_; }
  const std::string& host() const { return host_; }
  std::uint16_t port() const { return port_; }
  std::uint32_t connectTimeoutMs() const { return connectTimeoutMs_; }
  std::uint32_t connectedAt() const { return connectedAt_; }
  // Largest timeout any Receive asked for, and how many Receives there were.
  std::uint32_t longestReceiveWaitMs() const { return longestReceiveWait_; }
  int receiveCalls() const { return receiveCalls_; }
  std::size_t pendingReads() const { return reads_.size() + unplaced_.size(); }

 private:
  friend class FakeConnection;
  friend class FakeNetwork;
  struct Read {
    std::uint32_t at;  // virtual time of arrival
    std::string bytes;
  };
  struct Unplaced {
    std::uint32_t offset;  // from the connect
    std::string bytes;
  };

  FakeLink(FakeNetwork& network, bool responderMode)
      : network_(network), responderMode_(responderMode) {}
  void Place(std::uint32_t at, std::string bytes);
  void Answer(std::string_view bytes);

  FakeNetwork& network_;
  bool responderMode_;
  bool passwordTaken_ = false;
  std::string partialLine_;
  std::deque<Read> reads_;          // ordered by arrival time
  std::vector<Unplaced> unplaced_;  // scripted before the connect
  std::optional<std::uint32_t> closeAtOffset_;
  std::string sent_;
  bool opened_ = false;
  bool connected_ = false;
  bool shutDown_ = false;
  bool closed_ = false;
  std::string host_;
  std::uint16_t port_ = 0;
  std::uint32_t connectTimeoutMs_ = 0;
  std::uint32_t connectedAt_ = 0;
  std::uint32_t longestReceiveWait_ = 0;
  int receiveCalls_ = 0;
};

class FakeNetwork : public Network {
 public:
  using Responder = std::function<std::optional<std::string>(const std::string& line)>;

  explicit FakeNetwork(VirtualClock& clock) : clock_(clock) {}
  FakeNetwork(VirtualClock& clock, Responder answer) : FakeNetwork(clock) {
    responder = std::move(answer);
  }

  std::unique_ptr<Connection> CreateConnection() override;

  // A link for the next connection not yet scripted (FIFO).
  FakeLink& ScriptNext();

  bool failCreate = false;  // CreateConnection() returns null
  Responder responder;      // set: responder mode for unscripted connections
  std::uint32_t replyDelayMs = 0;

  // Every byte sent over every connection, in order.
  const std::string& Sent() const { return sent_; }
  // The complete lines among them ("...\n", line end kept), password included.
  const std::vector<std::string>& SentLines() const { return sentLines_; }
  int ConnectionsCreated() const { return created_; }
  int ConnectionsMade() const { return connects_; }  // successful Connect() calls
  // Links of the connections created so far, oldest first.
  const std::vector<std::shared_ptr<FakeLink>>& Links() const { return links_; }
  FakeLink& LastLink() { return *links_.back(); }
  VirtualClock& clock() { return clock_; }
  void ClearLog() {
    sent_.clear();
    sentLines_.clear();
    lineStart_.clear();
  }

 private:
  friend class FakeLink;
  friend class FakeConnection;
  void LogSent(std::string_view bytes);

  VirtualClock& clock_;
  std::deque<std::shared_ptr<FakeLink>> scripted_;
  std::vector<std::shared_ptr<FakeLink>> links_;
  std::string sent_;
  std::string lineStart_;  // bytes of a line not yet complete
  std::vector<std::string> sentLines_;
  int created_ = 0;
  int connects_ = 0;
};

// The Connection a FakeNetwork hands out; it drives one FakeLink.
class FakeConnection : public Connection {
 public:
  FakeConnection(FakeNetwork& network, std::shared_ptr<FakeLink> link)
      : network_(network), link_(std::move(link)) {}
  bool Open() override;
  bool Connect(const std::string& host, std::uint16_t port, std::uint32_t timeoutMs) override;
  long Send(std::string_view data) override;
  ReceiveResult Receive(char* buffer, std::size_t size, std::uint32_t timeoutMs) override;
  void ShutdownSend() override { link_->shutDown_ = true; }
  void Close() override { link_->closed_ = true; }
  std::string RedirectedTo() const override { return link_->redirectedTo; }

 private:
  FakeNetwork& network_;
  std::shared_ptr<FakeLink> link_;
};

}  // namespace quorvik
