#include "channel/testing/fake_connection.h"

#include <algorithm>
#include <cstring>

namespace quorvik {

namespace {
constexpr std::string_view kPasswordPrompt = "password: ";
constexpr std::string_view kPasswordAccepted = "> ";
constexpr std::string_view kReplyEnd = "\r\n> ";

// Signed distance from a to b on the wrapping counter.
std::int32_t Until(std::uint32_t from, std::uint32_t to) {
  return static_cast<std::int32_t>(to - from);
}
}  // namespace

void FakeLink::ArriveAfterConnect(std::uint32_t atMs, std::string bytes) {
  if (connected_) {
    Place(connectedAt_ + atMs, std::move(bytes));
  } else {
    unplaced_.push_back({atMs, std::move(bytes)});
  }
}

void FakeLink::ArriveIn(std::uint32_t delayMs, std::string bytes) {
  if (connected_) {
    Place(network_.clock().NowMs() + delayMs, std::move(bytes));
  } else {
    unplaced_.push_back({delayMs, std::move(bytes)});
  }
}

void FakeLink::Place(std::uint32_t at, std::string bytes) {
  if (bytes.empty()) return;
  // After every read due no later than `at`, so equal times keep their order.
  auto later = std::find_if(reads_.begin(), reads_.end(),
                            [at](const Read& r) { return Until(at, r.at) > 0; });
  reads_.insert(later, Read{at, std::move(bytes)});
}

// Responder mode: answer each complete line as a router would.
void FakeLink::Answer(std::string_view bytes) {
  partialLine_.append(bytes);
  std::size_t lf;
  while ((lf = partialLine_.find('\n')) != std::string::npos) {
    const std::string line = partialLine_.substr(0, lf + 1);
    partialLine_.erase(0, lf + 1);
    const std::uint32_t at = network_.clock().NowMs() + network_.replyDelayMs;
    if (!passwordTaken_) {
      passwordTaken_ = true;
      Place(at, std::string(kPasswordAccepted));
      continue;
    }
    std::optional<std::string> output;
    if (network_.responder) output = network_.responder(line);
    if (!output) continue;
    Place(at, line + *output + std::string(kReplyEnd));
  }
}

std::unique_ptr<Connection> FakeNetwork::CreateConnection() {
  ++created_;
  if (failCreate) return nullptr;
  std::shared_ptr<FakeLink> link;
  if (!scripted_.empty()) {
    link = scripted_.front();
    scripted_.pop_front();
  } else {
    link.reset(new FakeLink(*this, static_cast<bool>(responder)));
  }
  links_.push_back(link);
  return std::make_unique<FakeConnection>(*this, link);
}

FakeLink& FakeNetwork::ScriptNext() {
  scripted_.push_back(std::shared_ptr<FakeLink>(new FakeLink(*this, false)));
  return *scripted_.back();
}

void FakeNetwork::LogSent(std::string_view bytes) {
  sent_.append(bytes);
  lineStart_.append(bytes);
  std::size_t lf;
  while ((lf = lineStart_.find('\n')) != std::string::npos) {
    sentLines_.push_back(lineStart_.substr(0, lf + 1));
    lineStart_.erase(0, lf + 1);
  }
}

bool FakeConnection::Open() {
  if (link_->failOpen) return false;
  link_->opened_ = true;
  return true;
}

bool FakeConnection::Connect(const std::string& host, std::uint16_t port, std::uint32_t timeoutMs) {
  FakeLink& link = *link_;
  link.host_ = host;
  link.port_ = port;
  link.connectTimeoutMs_ = timeoutMs;
  if (!link.opened_) return false;
  network_.clock().Advance(std::min(link.connectTakesMs, timeoutMs));
  if (link.refuseConnect || link.connectTakesMs > timeoutMs) return false;
  link.connected_ = true;
  link.connectedAt_ = network_.clock().NowMs();
  ++network_.connects_;
  if (link.responderMode_) link.Place(link.connectedAt_, std::string(kPasswordPrompt));
  for (auto& u : link.unplaced_) link.Place(link.connectedAt_ + u.offset, std::move(u.bytes));
  link.unplaced_.clear();
  return true;
}

long FakeConnection::Send(std::string_view data) {
  FakeLink& link = *link_;
  if (!link.connected_ || link.closed_ || link.failSends) return -1;
  const long count = link.sendReturns.value_or(static_cast<long>(data.size()));
  const std::string_view taken = data.substr(0, count < 0 ? 0 : static_cast<std::size_t>(count));
  link.sent_.append(taken);
  network_.LogSent(taken);
  if (link.responderMode_) link.Answer(taken);
  if (link.onSend) link.onSend(link, taken);
  return count;
}

ReceiveResult FakeConnection::Receive(char* buffer, std::size_t size, std::uint32_t timeoutMs) {
  FakeLink& link = *link_;
  VirtualClock& clock = network_.clock();
  ++link.receiveCalls_;
  link.longestReceiveWait_ = std::max(link.longestReceiveWait_, timeoutMs);
  if (!link.connected_ || link.closed_ || link.readError) return {IoStatus::kError, 0};

  std::optional<std::uint32_t> closeAt;
  if (link.closeAtOffset_) closeAt = link.connectedAt_ + *link.closeAtOffset_;
  const std::uint32_t now = clock.NowMs();
  // The next thing that happens on the line: a read arriving or the close.
  std::optional<std::uint32_t> next;
  if (!link.reads_.empty()) next = link.reads_.front().at;
  if (closeAt && (!next || Until(*closeAt, *next) > 0)) next = closeAt;
  if (!next || Until(now, *next) > static_cast<std::int32_t>(timeoutMs)) {
    clock.Advance(timeoutMs);
    return {IoStatus::kTimedOut, 0};
  }
  if (Until(now, *next) > 0) clock.Advance(static_cast<std::uint32_t>(Until(now, *next)));

  const bool readFirst =
      !link.reads_.empty() && (!closeAt || Until(link.reads_.front().at, *closeAt) >= 0);
  if (!readFirst) return {IoStatus::kClosed, 0};
  if (size == 0) return {IoStatus::kOk, 0};
  auto& read = link.reads_.front();
  const std::size_t count = std::min(size, read.bytes.size());
  std::memcpy(buffer, read.bytes.data(), count);
  if (count == read.bytes.size()) {
    link.reads_.pop_front();
  } else {
    read.bytes.erase(0, count);
  }
  return {IoStatus::kOk, count};
}

}  // namespace quorvik
