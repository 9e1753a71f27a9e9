// The command channel's exchanges, list reads, transcript streams and cut-
// short waits in the fixed pace. The login and the ends of the connection
// are in command_channel_login.cpp, the prompt pace in prompt_pace.cpp.
#include "channel/command_channel.h"

#include <algorithm>
#include <cstring>

#include "channel/channel_messages.h"
#include "channel/channel_reporter.h"
#include "channel/collect_text.h"
#include "channel/prompt_rule.h"
#include "channel/transcript.h"
#include "platform/wait_hook.h"

namespace quorvik {

namespace {
constexpr std::uint32_t kCollectFirstPauseMs = 100;
constexpr std::uint32_t kCollectPauseMs = 500;
constexpr std::uint32_t kSaveTimeoutMs = 30000;

using collect::Ended;
using collect::kCollectReadSize;
using collect::kErrorCaption;
using collect::ReadWaitMs;

}  // namespace

CommandChannel::CommandChannel(Network& network, Clock& clock, ChannelReporter& reporter)
    : network_(network), clock_(clock), reporter_(reporter) {}

CommandChannel::~CommandChannel() = default;

void CommandChannel::SetTranscript(Transcript* transcript) {
  if (transcript == transcript_) return;
  EndStreams();
  transcript_ = transcript;
}

long CommandChannel::SendCommand(std::string_view text, char* replyBuffer, std::size_t bufferSize,
                                 std::uint32_t delayMs) {
  if (!connection_) {
    reporter_.ShowMessage(std::string(messages::kNoConnectionText), std::string(kErrorCaption));
    return 0;
  }
  const long sent = SendRaw(text);
  if (sent != static_cast<long>(text.size())) {
    if (!WaitCancelled()) {
      reporter_.ShowMessage(std::string(messages::kSendErrorText), std::string(kErrorCaption));
    }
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
                                    std::uint32_t timeoutMs, std::string* backlog) {
  return Told(text, Collect(text, reply, timeoutMs, backlog));
}

bool CommandChannel::Told(std::string_view text, CollectOutcome outcome) {
  // Cut short by the person's action: nothing went wrong to tell of.
  if (outcome != CollectOutcome::kOk && WaitCancelled()) return false;
  switch (outcome) {
    case CollectOutcome::kOk:
      return true;
    case CollectOutcome::kAbsent:
      reporter_.ShowMessage(std::string(messages::kNoConnectionText), std::string(kErrorCaption));
      return false;
    case CollectOutcome::kSendFailed:
      reporter_.ShowMessage(std::string(messages::kSendAndReturnText),
                            std::string(messages::kSendAndReturnCaption));
      return false;
    case CollectOutcome::kTimedOut:
      reporter_.ShowMessage(std::string(text), std::string(kErrorCaption));
      return false;
  }
  return false;
}

bool CommandChannel::TrySendAndCollect(std::string_view text, std::string& reply,
                                       std::uint32_t timeoutMs, std::string* backlog) {
  return Collect(text, reply, timeoutMs, backlog) == CollectOutcome::kOk;
}

CommandChannel::ListStatus CommandChannel::Exchange(std::string_view text, std::string& reply,
                                                    std::uint32_t timeoutMs, std::string* backlog) {
  return StatusOf(Collect(text, reply, timeoutMs, backlog));
}

CommandChannel::ListStatus CommandChannel::CollectAnswers(std::string_view lastLine,
                                                          std::string& text,
                                                          std::uint32_t limitMs) {
  std::string reply;
  const ListStatus status = StatusOf(Collect(lastLine, reply, limitMs, &text, /*send=*/false));
  if (status == ListStatus::kOk) text += reply;
  return status;
}

CommandChannel::ListStatus CommandChannel::ReadArrived(std::string& text, std::uint32_t waitMs) {
  text.clear();
  if (!connection_) return ListStatus::kNoConnection;
  const std::uint32_t start = clock_.NowMs();
  char buffer[kCollectReadSize];
  for (;;) {
    const ReceiveResult r =
        ReceiveRaw(buffer, sizeof buffer, RemainingMs(start, clock_.NowMs(), waitMs));
    if (r.status != IoStatus::kOk) return ListStatus::kOk;
    text.append(buffer, r.count);
    if (text.size() > kMaxCollectBytes) return ListStatus::kTimeout;
  }
}

CommandChannel::ListStatus CommandChannel::StatusOf(CollectOutcome outcome) {
  switch (outcome) {
    case CollectOutcome::kOk:
      return ListStatus::kOk;
    case CollectOutcome::kAbsent:
      return ListStatus::kNoConnection;
    case CollectOutcome::kSendFailed:
      return ListStatus::kSendFailed;
    case CollectOutcome::kTimedOut:
      return ListStatus::kTimeout;
  }
  return ListStatus::kTimeout;
}

CommandChannel::CollectOutcome CommandChannel::Collect(std::string_view text, std::string& reply,
                                                       std::uint32_t timeoutMs,
                                                       std::string* backlog, bool send,
                                                       bool paced) {
  if (!connection_) return CollectOutcome::kAbsent;
  if (send && SendRaw(text) != static_cast<long>(text.size())) return CollectOutcome::kSendFailed;

  reply.clear();
  if (backlog) backlog->clear();
  if (PromptPaced()) return CollectToPrompt(text, reply, timeoutMs, backlog);
  std::string collected;
  collect::EchoCut echo(text, backlog);
  bool promptSeen = false;
  // Takes what the last read brought: drops what comes before the echo and
  // looks, after the echo, for the prompt at the start of the last line
  // (prompt_rule.h): a ">" inside a listing line ends nothing.
  std::size_t lineStart = std::string::npos;  // of the last line after the echo
  std::size_t scanned = 0;                    // text before this was looked at for line breaks
  const auto look = [&] {
    echo.Take(collected);
    if (!echo.seen()) return;
    // Only what came since the last look: the work stays linear.
    if (scanned < echo.size()) scanned = echo.size() - 1;
    const std::size_t lineBreak = std::string_view(collected).substr(scanned).find_last_of("\r\n");
    if (lineBreak != std::string_view::npos) lineStart = scanned + lineBreak + 1;
    scanned = collected.size();
    promptSeen = lineStart != std::string::npos &&
                 LineBeginsWithPrompt(std::string_view(collected).substr(lineStart), EndPrompt());
  };
  // Answers to lines sent earlier are read as they stand: no first pause.
  paced = paced && send;
  if (paced) clock_.SleepMs(kCollectFirstPauseMs);
  const std::uint32_t start = clock_.NowMs();
  char buffer[kCollectReadSize];
  for (;;) {
    if (echo.seen() && promptSeen) break;

    // One step: every read that has arrived, up to the one that completes
    // the reply. Only the first read waits.
    ReceiveResult r =
        ReceiveRaw(buffer, sizeof buffer, ReadWaitMs(start, clock_.NowMs(), timeoutMs));
    while (r.status == IoStatus::kOk) {
      collected.append(buffer, r.count);
      if (collected.size() > kMaxCollectBytes) return CollectOutcome::kTimedOut;
      if (backlog && backlog->size() > kMaxCollectBytes) return CollectOutcome::kTimedOut;
      look();
      if ((echo.seen() && promptSeen) || MoreThanElapsed(start, clock_.NowMs(), timeoutMs)) break;
      r = ReceiveRaw(buffer, sizeof buffer, 0);
    }

    // Nothing more comes from a router that closed: unless the reply is
    // complete, the exchange ends at once, as at its limit.
    if (Ended(r.status)) return CollectOutcome::kTimedOut;
    if (MoreThanElapsed(start, clock_.NowMs(), timeoutMs)) return CollectOutcome::kTimedOut;
    // Answers already due are read as they come, with no pause between reads.
    if (paced) clock_.SleepMs(kCollectPauseMs);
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

void CommandChannel::AddSecretMarker(std::string marker, int wordsBefore, bool onlyKnown) {
  if (marker.empty()) return;
  SecretMarker added{std::move(marker), wordsBefore < 0 ? 0 : wordsBefore, onlyKnown};
  if (std::find(secretMarkers_.begin(), secretMarkers_.end(), added) == secretMarkers_.end()) {
    secretMarkers_.push_back(std::move(added));
  }
}

std::string MaskSecrets(std::string_view text, const CommandChannel& channel) {
  return SecretMask::MaskText(text, channel.Secrets(), channel.SecretMarkers());
}

std::vector<std::string> CommandChannel::Secrets() const {
  std::vector<std::string> all;
  if (!routerPassword_.empty()) all.push_back(routerPassword_);
  all.insert(all.end(), secrets_.begin(), secrets_.end());
  return all;
}

bool CommandChannel::SaveRouterConfig(bool paced) {
  constexpr std::string_view kSave = "config save\r\n";
  std::string reply;
  Told(kSave, Collect(kSave, reply, kSaveTimeoutMs, nullptr, true, paced));
  if (!Contains(reply, "Configuration saved")) {
    if (WaitCancelled()) return false;
    reporter_.ShowMessage(std::string(messages::kSaveErrorText), std::string(kErrorCaption));
    return false;
  }
  return true;
}

// communities, which can hold the password), and a page may send a line
// that holds one: each direction is masked as one stream.
void CommandChannel::RecordSent(std::string_view bytes) {
  if (!transcript_) return;
  const std::string masked = sentMask_.Take(bytes, Secrets(), secretMarkers_);
  if (!masked.empty()) transcript_->Sent(masked);
}

void CommandChannel::RecordReceived(std::string_view text) {
  if (!transcript_) return;
  const std::string masked = receivedMask_.Take(text, Secrets(), secretMarkers_);
  if (!masked.empty()) transcript_->Received(masked);
}

void CommandChannel::EndStreams() {
  const std::string sent = sentMask_.End();
  const std::string received = receivedMask_.End();
  if (!transcript_) return;
  if (!sent.empty()) transcript_->Sent(sent);
  if (!received.empty()) transcript_->Received(received);
}

long CommandChannel::SendRaw(std::string_view bytes) {
  if (!connection_) return -1;
  if (WaitCancelled()) return -1;
  if (abandonedReply_ && !DropAbandonedReply()) return -1;
  const long sent = connection_->Send(bytes);
  if (sent > 0) {
    RecordSent(bytes.substr(0, static_cast<std::size_t>(sent)));
    replyEnd_.Sent(bytes);
  }
  if (sent == static_cast<long>(bytes.size())) NoteBatchLine(bytes);
  if (sent != static_cast<long>(bytes.size()) && transcript_) {
    // The stream broke off: a secret it stopped in shows as the mask.
    const std::string held = sentMask_.End();
    if (!held.empty()) transcript_->Sent(held);
    transcript_->Event("send failed");
  }
  return sent;
}

bool CommandChannel::WaitCancelled() const {
  return waitHook_ != nullptr && waitHook_->CancelRequested();
}

ReceiveResult CommandChannel::Abandoned() {
  if (!replyEnd_.Ended()) abandonedReply_ = true;
  // As a failed connection ends them: every read loop stops at once.
  return {IoStatus::kError, 0};
}

bool CommandChannel::DropAbandonedReply() {
  const std::uint32_t start = clock_.NowMs();
  char buffer[kCollectReadSize];
  while (!replyEnd_.Ended()) {
    const ReceiveResult r = ReceiveRaw(buffer, sizeof buffer,
                                       ReadWaitMs(start, clock_.NowMs(), kAbandonedReplyLimitMs));
    if (WaitCancelled()) return false;
    // Past the limit (or with nothing more to come) the next exchange's own
    // search for its echo is all that is left to keep it in step.
    if (Ended(r.status) || MoreThanElapsed(start, clock_.NowMs(), kAbandonedReplyLimitMs)) break;
  }
  abandonedReply_ = false;
  return true;
}

ReceiveResult CommandChannel::ReceiveRaw(char* buffer, std::size_t size, std::uint32_t timeoutMs) {
  if (!connection_) return {IoStatus::kError, 0};
  if (WaitCancelled()) return Abandoned();
  const std::uint32_t start = clock_.NowMs();
  for (;;) {
    const ReceiveResult r =
        connection_->Receive(buffer, size, RemainingMs(start, clock_.NowMs(), timeoutMs));
    if (r.status == IoStatus::kTimedOut && WaitCancelled()) return Abandoned();
    if (r.status != IoStatus::kOk || r.count == 0) {
      if (transcript_ && Ended(r.status)) {
        const std::string held = receivedMask_.End();
        if (!held.empty()) transcript_->Received(held);
        transcript_->Event(r.status == IoStatus::kClosed ? "peer closed" : "receive error");
      }
      return r;
    }
    std::string text, answers;
    telnet_.Take({buffer, r.count}, text, answers);
    if (!answers.empty()) {
      // At once: a Telnet server waits for the answers before it goes on.
      const long sent = connection_->Send(answers);
      if (sent > 0) RecordSent(std::string_view(answers).substr(0, static_cast<std::size_t>(sent)));
    }
    RecordReceived(text);
    if (learningPrompt_) TakeLoginText(loginTail_, text);
    replyEnd_.Received(text);
    if (!text.empty()) {
      std::memcpy(buffer, text.data(), text.size());
      return {IoStatus::kOk, text.size()};
    }
    if (RemainingMs(start, clock_.NowMs(), timeoutMs) == 0) return {IoStatus::kTimedOut, 0};
  }
}

CommandChannel::ListStatus CommandChannel::ReadList(const ListRead& request, std::string& text) {
  text.clear();
  if (!connection_) return ListStatus::kNoConnection;
  if (SendRaw(request.line) != static_cast<long>(request.line.size())) {
    return ListStatus::kSendFailed;
  }
  if (PromptPaced()) return ReadListToPrompt(request, text);
  clock_.SleepMs(request.pauseMs);
  const std::uint32_t start = clock_.NowMs();

  collect::ListScan scan(request, EndPrompt());
  std::vector<char> buffer(std::max<std::size_t>(request.readSize, 1));
  while (!scan.Ended(text)) {
    const ReceiveResult r = ReceiveRaw(buffer.data(), buffer.size(),
                                       ReadWaitMs(start, clock_.NowMs(), request.limitMs));
    if (r.status == IoStatus::kOk) text.append(buffer.data(), r.count);
    if (text.size() > kMaxCollectBytes) return ListStatus::kTimeout;
    scan.Take(text);
    // Nothing more can come from a router that closed or failed.
    if (Ended(r.status)) return ListStatus::kTimeout;
    if (MoreThanElapsed(start, clock_.NowMs(), request.limitMs)) return ListStatus::kTimeout;
  }
  return ListStatus::kOk;
}

CommandChannel::ListStatus CommandChannel::SendThenReply(std::string_view line,
                                                         std::uint32_t pauseMs, std::string& reply,
                                                         std::uint32_t limitMs,
                                                         std::size_t readSize,
                                                         std::string* backlog) {
  reply.clear();
  if (backlog) backlog->clear();
  if (!connection_) return ListStatus::kNoConnection;
  if (SendRaw(line) != static_cast<long>(line.size())) return ListStatus::kSendFailed;
  // The fixed pace keeps its pause; then both read to the prompt.
  if (!PromptPaced()) clock_.SleepMs(pauseMs);
  return ReplyToPrompt(line, reply, limitMs, readSize, backlog);
}

}  // namespace quorvik
