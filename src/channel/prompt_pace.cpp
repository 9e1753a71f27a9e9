// The command channel's prompt pace: exchanges that end at the router's
// prompt, and logins after a batch or a restart that are tried again until
// the router is back. The fixed pace is in command_channel.cpp.
#include <algorithm>
#include <charconv>
#include <utility>

#include "channel/collect_text.h"
#include "channel/command_channel.h"
#include "channel/prompt_rule.h"
#include "reply/command_lines.h"

namespace quorvik {

namespace {

using collect::Ended;
using collect::ReadWaitMs;

constexpr std::string_view kBatchDelay = "batch delay ";
constexpr std::string_view kBatchExecute = lines::kBatchExecuteWord;
constexpr std::string_view kRestart = lines::kRestart;
// The router takes "batch delay N" with N up to an hour.
constexpr std::uint32_t kMaxBatchDelayS = 3600;

}  // namespace

void CommandChannel::HoldingReporter::ShowMessage(const std::string& text,
                                                  const std::string& caption) {
  if (muted_ > 0) return;
  if (holding_) {
    kept_.push_back({false, text, caption});
  } else {
    shown_.ShowMessage(text, caption);
  }
}

void CommandChannel::HoldingReporter::ShowPossibleErrors() {
  if (muted_ > 0) return;
  if (holding_) {
    kept_.push_back({true, {}, {}});
  } else {
    shown_.ShowPossibleErrors();
  }
}

void CommandChannel::HoldingReporter::Hold() {
  holding_ = true;
  kept_.clear();
}

void CommandChannel::HoldingReporter::Release(bool show) {
  holding_ = false;
  std::vector<Kept> kept = std::move(kept_);
  kept_.clear();
  if (!show) return;
  for (const Kept& k : kept) {
    if (k.possibleErrors) {
      shown_.ShowPossibleErrors();
    } else {
      shown_.ShowMessage(k.text, k.caption);
    }
  }
}

// Every read that has arrived is taken before the end is looked for: a
// reply whose pieces end, by chance, right after a ">" at the start of a
// line is not cut while the rest of it is already there.
CommandChannel::CollectOutcome CommandChannel::CollectToPrompt(std::string_view text,
                                                               std::string& reply,
                                                               std::uint32_t timeoutMs,
                                                               std::string* backlog) {
  std::string collected;
  collect::EchoCut echo(text, backlog);
  const auto complete = [&] {
    return echo.seen() && EndsWithPrompt(collected, echo.size(), prompt_);
  };
  const std::uint32_t start = clock_.NowMs();
  char buffer[collect::kCollectReadSize];
  while (!complete()) {
    ReceiveResult r =
        ReceiveRaw(buffer, sizeof buffer, ReadWaitMs(start, clock_.NowMs(), timeoutMs));
    while (r.status == IoStatus::kOk) {
      collected.append(buffer, r.count);
      echo.Take(collected);
      if (collected.size() > kMaxCollectBytes) return CollectOutcome::kTimedOut;
      if (backlog && backlog->size() > kMaxCollectBytes) return CollectOutcome::kTimedOut;
      if (MoreThanElapsed(start, clock_.NowMs(), timeoutMs)) break;
      r = ReceiveRaw(buffer, sizeof buffer, 0);
    }
    // As in the fixed pace, a reply completed only after the limit is late.
    if (MoreThanElapsed(start, clock_.NowMs(), timeoutMs)) return CollectOutcome::kTimedOut;
    if (complete()) break;
    if (Ended(r.status)) return CollectOutcome::kTimedOut;
  }
  reply = std::move(collected);
  return CollectOutcome::kOk;
}

CommandChannel::ListStatus CommandChannel::ReadListToPrompt(const ListRead& request,
                                                            std::string& text) {
  const std::uint32_t start = clock_.NowMs();
  collect::ListScan scan(request, prompt_);
  std::vector<char> buffer(std::max<std::size_t>(request.readSize, 1));
  while (!scan.Ended(text)) {
    ReceiveResult r = ReceiveRaw(buffer.data(), buffer.size(),
                                 ReadWaitMs(start, clock_.NowMs(), request.limitMs));
    while (r.status == IoStatus::kOk) {
      text.append(buffer.data(), r.count);
      if (text.size() > kMaxCollectBytes) return ListStatus::kTimeout;
      scan.Take(text);
      if (MoreThanElapsed(start, clock_.NowMs(), request.limitMs)) break;
      r = ReceiveRaw(buffer.data(), buffer.size(), 0);
    }
    if (MoreThanElapsed(start, clock_.NowMs(), request.limitMs)) return ListStatus::kTimeout;
    if (scan.Ended(text)) break;
    if (Ended(r.status)) return ListStatus::kTimeout;
  }
  return ListStatus::kOk;
}

CommandChannel::ListStatus CommandChannel::ReplyToPrompt(std::string_view line, std::string& reply,
                                                         std::uint32_t limitMs,
                                                         std::size_t readSize,
                                                         std::string* backlog) {
  // All of the text is the reply, what came before the echo too (unless
  // the caller keeps that apart, and the echo came).
  std::string before, collected;
  collect::EchoCut echo(line, &before);
  const std::string_view prompt = EndPrompt();
  const auto complete = [&] {
    return echo.seen() && EndsWithPrompt(collected, echo.size(), prompt);
  };
  const auto whole = [&] {
    const bool nothing = before.empty() && collected.empty();
    if (backlog && echo.seen()) {
      *backlog = std::move(before);
      reply = std::move(collected);
    } else {
      reply = before + collected;
    }
    return nothing ? ListStatus::kTimeout : ListStatus::kOk;
  };
  const std::uint32_t start = clock_.NowMs();
  std::vector<char> buffer(std::max<std::size_t>(readSize, 1));
  while (!complete()) {
    ReceiveResult r =
        ReceiveRaw(buffer.data(), buffer.size(), ReadWaitMs(start, clock_.NowMs(), limitMs));
    while (r.status == IoStatus::kOk) {
      collected.append(buffer.data(), r.count);
      echo.Take(collected);
      if (before.size() + collected.size() > kMaxCollectBytes) return whole();
      if (MoreThanElapsed(start, clock_.NowMs(), limitMs)) break;
      r = ReceiveRaw(buffer.data(), buffer.size(), 0);
    }
    if (complete() || Ended(r.status) || MoreThanElapsed(start, clock_.NowMs(), limitMs)) break;
  }
  return whole();
}

bool CommandChannel::LoginAgain(std::uint32_t start, std::uint32_t waitMs,
                                const RestartTicker& ticker) {
  const std::uint32_t batchDue =
      std::min(BatchDueInMs(), RemainingMs(start, clock_.NowMs(), waitMs));
  if (batchDue != 0) clock_.SleepMs(batchDue);
  for (;;) {
    const std::uint32_t attempt = clock_.NowMs();
    reporter_.Hold();
    const bool ok = RouterLogin();
    const std::uint32_t now = clock_.NowMs();
    const std::uint32_t untilNext = RemainingMs(attempt, now, kLoginRetryMs);
    const bool last = ok || MoreThanElapsed(start, now + untilNext, waitMs + kLoginLimitMs);
    reporter_.Release(!ok && last);
    if (ticker) ticker(clock_.NowMs() - start);
    if (last) return ok;
    if (untilNext != 0) clock_.SleepMs(untilNext);
  }
}

bool CommandChannel::RestartToPrompt(bool relogin, const RestartTicker& ticker,
                                     std::string* refusal) {
  const std::uint32_t start = clock_.NowMs();
  SendCommand(kRestart);
  // Until the router has gone down, a login would reach the router that
  // is about to go: its close of the connection says it has. A refusal
  // with the prompt after it says it stays up.
  std::string answer;
  bool closed = false;
  char buffer[collect::kCollectReadSize];
  while (connection_) {
    const std::uint32_t left = RemainingMs(start, clock_.NowMs(), kRestartPauseMs);
    if (left == 0) break;
    const ReceiveResult r =
        ReceiveRaw(buffer, sizeof buffer, ticker ? std::min(left, kRestartTickMs) : left);
    if (ticker) ticker(clock_.NowMs() - start);
    if (Ended(r.status)) {
      closed = true;
      break;
    }
    if (r.status != IoStatus::kOk || answer.size() >= kMaxCollectBytes) continue;
    answer.append(buffer, r.count);
    if (!prompt_.empty() && EndsWithPrompt(answer, 0, prompt_) && RestartRefused(answer, refusal)) {
      return false;
    }
  }
  if (IsOpen() && !closed && RestartRefused(answer, refusal)) return false;
  DropConnection();
  return relogin ? LoginAgain(start, kRestartPauseMs, ticker) : false;
}

void CommandChannel::NoteBatchLine(std::string_view line) {
  if (line.substr(0, kBatchDelay.size()) == kBatchDelay) {
    const std::string_view digits = line.substr(kBatchDelay.size());
    std::uint32_t seconds = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), seconds);
    if (error == std::errc() && end != digits.data()) {
      batchDelayMs_ = std::min(seconds, kMaxBatchDelayS) * 1000;
    }
  } else if (line.substr(0, kBatchExecute.size()) == kBatchExecute) {
    batchPending_ = true;
    batchExecutedAt_ = clock_.NowMs();
    batchRunsAfterMs_ = std::exchange(batchDelayMs_, 0);
  } else if (line == kRestart) {
    // The router's queue goes down with it.
    batchPending_ = false;
    batchDelayMs_ = 0;
  }
}

std::uint32_t CommandChannel::BatchDueInMs() {
  if (!batchPending_) return 0;
  const std::uint32_t left = RemainingMs(batchExecutedAt_, clock_.NowMs(), batchRunsAfterMs_);
  if (left == 0) batchPending_ = false;
  return left;
}

}  // namespace quorvik
