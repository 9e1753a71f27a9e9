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
  if (!connection_) {
    reporter_.ShowMessage("Winsock connection is not created", std::string(kErrorCaption));
    return false;
  }
  if (SendRaw(text) != static_cast<long>(text.size())) {
    reporter_.ShowMessage("Send And Return FAILED", "SEND ERROR");
    return false;
  }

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

    if (MoreThanElapsed(start, clock_.NowMs(), timeoutMs)) {
      reporter_.ShowMessage(std::string(text), std::string(kErrorCaption));
      return false;
    }
    clock_.SleepMs(kCollectPauseMs);
  }
  reply = std::move(collected);
  return true;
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
  if (routerPassword_.empty()) return text;
  for (std::size_t at = text.find(routerPassword_); at != std::string::npos;
       at = text.find(routerPassword_, at + kPasswordMask.size())) {
    text.replace(at, routerPassword_.size(), kPasswordMask);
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

}  // namespace quorvik
