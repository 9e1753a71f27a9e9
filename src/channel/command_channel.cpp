#include "channel/command_channel.h"

#include <algorithm>
#include <cstring>

#include "channel/channel_reporter.h"
#include "channel/transcript.h"

namespace quorvik {

namespace {
constexpr std::string_view kErrorCaption = "Error";
constexpr std::string_view kPasswordKey = "password";
constexpr std::string_view kPrompt = ">";

constexpr std::uint32_t kLoginStepPauseMs = 200;
constexpr std::uint32_t kPasswordWaitMs = 5000;
constexpr std::uint32_t kPromptWaitMs = 8000;
constexpr std::size_t kLoginReadSize = 1024;
constexpr std::uint32_t kCollectFirstPauseMs = 100;
constexpr std::uint32_t kCollectPauseMs = 500;
constexpr std::size_t kCollectReadSize = 2048;
constexpr std::uint32_t kSaveTimeoutMs = 30000;
constexpr std::uint32_t kRestartPauseMs = 15000;
// When the router has closed, reads return at once; the login waits sleep
// this long at most between two reads instead of spinning.
constexpr std::uint32_t kClosedRetryMs = 50;

// How long a read may wait so that, when nothing comes, the time test that
// follows it finds strictly more than limitMs passed since start.
std::uint32_t ReadWaitMs(std::uint32_t start, std::uint32_t now, std::uint32_t limitMs) {
  return RemainingMs(start, now, limitMs) + 1;
}

// The router's bytes as text: a NUL byte ends the text of a read.
std::string_view TextOfRead(const char* buffer, std::size_t count) {
  const void* nul = std::memchr(buffer, '\0', count);
  return {buffer, nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - buffer) : count};
}

bool Contains(std::string_view text, std::string_view key) {
  return text.find(key) != std::string_view::npos;
}

constexpr std::string_view kPasswordMask = "********";
}  // namespace

CommandChannel::CommandChannel(Network& network, Clock& clock, ChannelReporter& reporter)
    : network_(network), clock_(clock), reporter_(reporter) {}

CommandChannel::~CommandChannel() = default;

// Waits for `key` as the two login waits do. Every read replaces `text`; the
// key is also looked for across the boundary of the previous read and the
// new one (a prompt may come split over two reads), but never in bytes of a
// read older than the previous one. The first test looks at `text` as it
// stands, so a read that already brought the key ends the wait at once.
bool CommandChannel::WaitForLoginKey(std::string& text, std::string_view key,
                                     std::uint32_t limitMs) {
  const std::uint32_t start = clock_.NowMs();
  const std::size_t carry = key.size() - 1;
  std::string previous;
  char buffer[kLoginReadSize];
  for (;;) {
    const std::string_view tail =
        std::string_view(previous).substr(previous.size() - std::min(previous.size(), carry));
    if (Contains(std::string(tail) + text, key)) return true;

    const ReceiveResult r =
        connection_->Receive(buffer, sizeof buffer, ReadWaitMs(start, clock_.NowMs(), limitMs));
    previous = std::move(text);
    if (r.status == IoStatus::kOk) {
      if (transcript_) transcript_->Received(Masked({buffer, r.count}));
      text = std::string(TextOfRead(buffer, r.count));
    } else {
      text.clear();
      if (r.status != IoStatus::kTimedOut) {
        clock_.SleepMs(std::min(ReadWaitMs(start, clock_.NowMs(), limitMs), kClosedRetryMs));
      }
    }
    if (MoreThanElapsed(start, clock_.NowMs(), limitMs)) return false;
  }
}

bool CommandChannel::RouterLogin() {
  if (!connection_) {
    connection_ = network_.CreateConnection();
    if (!connection_) {
      reporter_.ShowMessage("Unable to create a winsock connection\n", std::string(kErrorCaption));
      return false;
    }
  }
  clock_.SleepMs(kLoginStepPauseMs);
  if (!connection_->Open()) {
    connection_.reset();
    reporter_.ShowMessage("Unable to create a Telnet socket connection to the modem\n",
                          std::string(kErrorCaption));
    return false;
  }
  clock_.SleepMs(kLoginStepPauseMs);
  if (!connection_->Connect(routerAddress_, kTelnetPort, kConnectTimeoutMs)) {
    if (transcript_) transcript_->Event("connect failed " + routerAddress_);
    reporter_.ShowPossibleErrors();
    DropConnection();
    return false;
  }
  if (transcript_) transcript_->Event("connect " + routerAddress_);

  std::string text;
  clock_.SleepMs(kLoginStepPauseMs);
  if (!WaitForLoginKey(text, kPasswordKey, kPasswordWaitMs)) {
    reporter_.ShowMessage("Timeout trying to get password acknowledgement\n",
                          std::string(kErrorCaption));
    DropConnection();
    return false;
  }

  const std::string line = routerPassword_ + "\r\n";
  const long sent = connection_->Send(line);
  if (transcript_ && sent > 0) transcript_->Sent(std::string(kPasswordMask) + "\r\n");
  if (sent <= 0) {
    reporter_.ShowMessage("Unable to send password\n", std::string(kErrorCaption));
    DropConnection();
    return false;
  }

  if (!WaitForLoginKey(text, kPrompt, kPromptWaitMs)) {
    reporter_.ShowMessage("Unable to receive message from modem for login via Telnet",
                          std::string(kErrorCaption));
    DropConnection();
    return false;
  }
  return true;
}

long CommandChannel::SendCommand(std::string_view text, char* replyBuffer, std::size_t bufferSize,
                                 std::uint32_t delayMs) {
  if (!connection_) {
    reporter_.ShowMessage("Winsock connection is not created", std::string(kErrorCaption));
    return 0;
  }
  const long sent = SendRaw(text);
  if (sent != static_cast<long>(text.size())) {
    reporter_.ShowMessage("Error sending Winsock command", std::string(kErrorCaption));
    return sent;
  }
  if (replyBuffer == nullptr) return sent;

  std::memset(replyBuffer, 0, bufferSize);
  clock_.SleepMs(delayMs);
  if (bufferSize == 0) return 0;
  const ReceiveResult r = ReceiveRaw(replyBuffer, bufferSize, CommandChannel::kCommandReadWaitMs);
  if (r.status == IoStatus::kError) return -1;
  return static_cast<long>(r.count);
}

bool CommandChannel::SendAndCollect(std::string_view text, std::string& reply,
                                    std::uint32_t timeoutMs) {
  switch (Collect(text, reply, timeoutMs)) {
    case CollectOutcome::kOk:
      return true;
    case CollectOutcome::kAbsent:
      reporter_.ShowMessage("Winsock connection is not created", std::string(kErrorCaption));
      return false;
    case CollectOutcome::kSendFailed:
      reporter_.ShowMessage("Send And Return FAILED", "SEND ERROR");
      return false;
    case CollectOutcome::kTimedOut:
      reporter_.ShowMessage(std::string(text), std::string(kErrorCaption));
      return false;
  }
  return false;
}

bool CommandChannel::TrySendAndCollect(std::string_view text, std::string& reply,
                                       std::uint32_t timeoutMs) {
  return Collect(text, reply, timeoutMs) == CollectOutcome::kOk;
}

CommandChannel::CollectOutcome CommandChannel::Collect(std::string_view text, std::string& reply,
                                                       std::uint32_t timeoutMs) {
  if (!connection_) return CollectOutcome::kAbsent;
  if (SendRaw(text) != static_cast<long>(text.size())) return CollectOutcome::kSendFailed;

  reply.clear();
  std::string collected;
  clock_.SleepMs(kCollectFirstPauseMs);
  const std::uint32_t start = clock_.NowMs();
  char buffer[kCollectReadSize];
  for (;;) {
    if (Contains(collected, kPrompt) && Contains(collected, text)) break;

    const ReceiveResult r =
        ReceiveRaw(buffer, sizeof buffer, ReadWaitMs(start, clock_.NowMs(), timeoutMs));
    if (r.status == IoStatus::kOk) collected.append(TextOfRead(buffer, r.count));

    // Drop unread output of earlier lines: the reply starts at the echo.
    const std::size_t echo = collected.find(text);
    if (echo != std::string::npos) collected.erase(0, echo);

    if (MoreThanElapsed(start, clock_.NowMs(), timeoutMs)) return CollectOutcome::kTimedOut;
    clock_.SleepMs(kCollectPauseMs);
  }
  reply = std::move(collected);
  return CollectOutcome::kOk;
}

void CommandChannel::AddSecret(std::string secret) {
  if (secret.empty()) return;
  if (std::find(secrets_.begin(), secrets_.end(), secret) == secrets_.end()) {
    secrets_.push_back(std::move(secret));
  }
}

void CommandChannel::AddSecretMarker(std::string marker) {
  if (marker.empty()) return;
  if (std::find(secretMarkers_.begin(), secretMarkers_.end(), marker) == secretMarkers_.end()) {
    secretMarkers_.push_back(std::move(marker));
  }
}

bool CommandChannel::SaveRouterConfig() {
  std::string reply;
  SendAndCollect("config save\r\n", reply, kSaveTimeoutMs);
  if (!Contains(reply, "Configuration saved")) {
    reporter_.ShowMessage("Error saving configuration", std::string(kErrorCaption));
    return false;
  }
  return true;
}

bool CommandChannel::RestartRouter(bool relogin) {
  SendCommand("restart\r\n");
  clock_.SleepMs(kRestartPauseMs);
  DropConnection();
  return relogin ? RouterLogin() : false;
}

bool CommandChannel::ReconnectRouter(std::uint32_t delayMs) {
  DropConnection();
  if (delayMs != 0) clock_.SleepMs(delayMs);
  return RouterLogin();
}

void CommandChannel::DropConnection() {
  if (!connection_) return;
  connection_->ShutdownSend();
  connection_->Close();
  connection_.reset();
  if (transcript_) transcript_->Event("closed");
}

// A router may print the password back (an echo at login, a listing of
// SNMP communities, which can hold it), and a page may send a line that
// holds it: every whole occurrence in one record is masked.
std::string CommandChannel::Masked(std::string_view bytes) const {
  std::string text(bytes);
  const auto mask = [&text](const std::string& secret) {
    if (secret.empty()) return;
    for (std::size_t at = text.find(secret); at != std::string::npos;
         at = text.find(secret, at + kPasswordMask.size())) {
      text.replace(at, secret.size(), kPasswordMask);
    }
  };
  mask(routerPassword_);
  for (const std::string& secret : secrets_) mask(secret);
  for (const std::string& marker : secretMarkers_) {
    for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at)) {
      at += marker.size();
      const std::size_t start = std::min(text.find_first_not_of(' ', at), text.size());
      const std::size_t end = std::min(text.find_first_of(" \r\n", start), text.size());
      if (end > start && text.compare(start, end - start, kPasswordMask) != 0) {
        text.replace(start, end - start, kPasswordMask);
      }
      at = start;
    }
  }
  return text;
}

long CommandChannel::SendRaw(std::string_view bytes) {
  if (!connection_) return -1;
  const long sent = connection_->Send(bytes);
  if (transcript_) {
    if (sent > 0) transcript_->Sent(Masked(bytes.substr(0, static_cast<std::size_t>(sent))));
    if (sent != static_cast<long>(bytes.size())) transcript_->Event("send failed");
  }
  return sent;
}

ReceiveResult CommandChannel::ReceiveRaw(char* buffer, std::size_t size, std::uint32_t timeoutMs) {
  if (!connection_) return {IoStatus::kError, 0};
  const ReceiveResult r = connection_->Receive(buffer, size, timeoutMs);
  if (transcript_) {
    if (r.status == IoStatus::kOk) transcript_->Received(Masked({buffer, r.count}));
    if (r.status == IoStatus::kClosed) transcript_->Event("peer closed");
    if (r.status == IoStatus::kError) transcript_->Event("receive error");
  }
  return r;
}

namespace {

char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The first occurrence of key in text at or after `from`, in any letter
// case when ignoreCase is set.
std::size_t FindKey(std::string_view text, std::string_view key, std::size_t from,
                    bool ignoreCase) {
  if (!ignoreCase) return text.find(key, from);
  const auto at = std::search(
      text.begin() + static_cast<std::ptrdiff_t>(std::min(from, text.size())), text.end(),
      key.begin(), key.end(), [](char a, char b) { return LowerAscii(a) == LowerAscii(b); });
  return at == text.end() && !key.empty() ? std::string_view::npos
                                          : static_cast<std::size_t>(at - text.begin());
}

// Where the next search for a key of this size must start so that a key
// split between what was searched and what came since is still found.
std::size_t RescanFrom(std::size_t searchedUpTo, std::size_t keySize) {
  return searchedUpTo >= keySize ? searchedUpTo - keySize + 1 : 0;
}

}  // namespace

CommandChannel::ListStatus CommandChannel::ReadList(const ListRead& request, std::string& text) {
  text.clear();
  if (!connection_) return ListStatus::kNoConnection;
  if (SendRaw(request.line) != static_cast<long>(request.line.size())) {
    return ListStatus::kSendFailed;
  }
  clock_.SleepMs(request.pauseMs);
  const std::uint32_t start = clock_.NowMs();

  bool cut = request.startKey.empty();
  std::size_t startSearched = 0;  // text before this holds no start key
  std::vector<bool> found(request.endKeys.size(), false);
  std::size_t endSearched = 0;  // text before this was looked at for the end keys
  const auto ended = [&] {
    bool any = false, all = true;
    for (std::size_t i = 0; i < request.endKeys.size(); ++i) {
      const std::string_view key = request.endKeys[i];
      if (!found[i]) {
        found[i] = FindKey(text, key, RescanFrom(endSearched, key.size()), request.ignoreCase) !=
                   std::string_view::npos;
      }
      any = any || found[i];
      all = all && found[i];
    }
    endSearched = text.size();
    return request.allEndKeys ? all : any;
  };

  std::vector<char> buffer(std::max<std::size_t>(request.readSize, 1));
  while (!ended()) {
    const ReceiveResult r = ReceiveRaw(buffer.data(), buffer.size(),
                                       ReadWaitMs(start, clock_.NowMs(), request.limitMs));
    if (r.status == IoStatus::kOk) text.append(TextOfRead(buffer.data(), r.count));
    if (!cut) {
      const std::size_t at =
          FindKey(text, request.startKey, RescanFrom(startSearched, request.startKey.size()),
                  request.ignoreCase);
      startSearched = text.size();
      if (at != std::string::npos) {
        text.erase(0, at);
        cut = true;
        // What was looked at moved with the cut; look at the rest again.
        std::fill(found.begin(), found.end(), false);
        endSearched = 0;
      }
    }
    // Nothing more can come from a router that closed or failed.
    if (r.status == IoStatus::kClosed || r.status == IoStatus::kError) return ListStatus::kTimeout;
    if (MoreThanElapsed(start, clock_.NowMs(), request.limitMs)) return ListStatus::kTimeout;
  }
  return ListStatus::kOk;
}

CommandChannel::ListStatus CommandChannel::SendThenReply(std::string_view line,
                                                         std::uint32_t pauseMs, std::string& reply,
                                                         std::uint32_t limitMs,
                                                         std::size_t readSize) {
  reply.clear();
  if (!connection_) return ListStatus::kNoConnection;
  if (SendRaw(line) != static_cast<long>(line.size())) return ListStatus::kSendFailed;
  clock_.SleepMs(pauseMs);
  std::vector<char> buffer(std::max<std::size_t>(readSize, 1));
  const ReceiveResult r = ReceiveRaw(buffer.data(), buffer.size(), limitMs);
  if (r.status != IoStatus::kOk) return ListStatus::kTimeout;
  reply.assign(TextOfRead(buffer.data(), r.count));
  return ListStatus::kOk;
}

}  // namespace quorvik
