// The command channel's login and the ends of its connection: the
// password and command prompt waits, the restart and the reconnect. The
// exchanges are in command_channel.cpp, the prompt pace's in prompt_pace.cpp.
#include <algorithm>
#include <optional>
#include <string>

#include "channel/channel_messages.h"
#include "channel/collect_text.h"
#include "channel/command_channel.h"
#include "channel/prompt_rule.h"
#include "channel/refusal.h"
#include "channel/transcript.h"
#include "reply/command_lines.h"

namespace quorvik {

namespace {
using collect::Ended;
using collect::FindKey;
using collect::kErrorCaption;
using collect::KeyCarry;
using collect::kPrompt;
using collect::ReadWaitMs;

constexpr std::string_view kPasswordKey = "password";
constexpr std::string_view kRestartLine = "restart\r\n";
constexpr std::uint32_t kLoginStepPauseMs = 200;
constexpr std::size_t kLoginReadSize = 1024;

// Where a read that ends with the password prompt may have begun it: the
// prompt word, spaces and its ":" or ">" fit in this many bytes.
constexpr std::size_t kPromptCarry = 32;

// True when text ends with a password prompt: "password" in any letter
// case, then ":" or ">" and nothing but spaces ("Enter password: ",
// "Password> "). A text that only holds the word ("the default password
// is in use") is none.
bool EndsWithPasswordPrompt(std::string_view text) {
  const auto trimSpaces = [&text] {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  };
  trimSpaces();
  if (text.empty() || (text.back() != ':' && text.back() != '>')) return false;
  text.remove_suffix(1);
  trimSpaces();
  if (text.size() < kPasswordKey.size()) return false;
  return FindKey(text.substr(text.size() - kPasswordKey.size()), kPasswordKey, 0, true) == 0;
}

}  // namespace

// Waits for "password" in any letter case ("Password:" too). Every read
// replaces `text`; the key is looked for in the last seven bytes of the
// earlier reads followed by the new read, so a prompt however split is
// found. The first test looks at `text` as it stands.
bool CommandChannel::WaitForPasswordPrompt(std::string& text) {
  const std::uint32_t start = clock_.NowMs();
  std::string carry;
  char buffer[kLoginReadSize];
  for (;;) {
    const std::string seen = carry + text;
    if (FindKey(seen, kPasswordKey, 0, true) != std::string::npos) return true;
    carry = KeyCarry(seen, kPasswordKey.size());

    const ReceiveResult r =
        ReceiveRaw(buffer, sizeof buffer, ReadWaitMs(start, clock_.NowMs(), kPasswordWaitMs));
    text = r.status == IoStatus::kOk ? std::string(buffer, r.count) : std::string();
    if (Ended(r.status)) return false;
    if (MoreThanElapsed(start, clock_.NowMs(), kPasswordWaitMs)) return false;
  }
}

// Waits for ">" after the password. The first test looks at the read that
// brought the password prompt, so a ">" in it completes the login without
// another read. Every later read replaces the text; one that ends with the
// password prompt again (split or not, in any letter case: "Password> ")
// is a refusal, while one that only mentions the word (a banner: "the
// default password is in use") is not.
CommandChannel::PromptOutcome CommandChannel::WaitForCommandPrompt(
    const std::string& passwordRead) {
  if (Contains(passwordRead, kPrompt)) return PromptOutcome::kPrompt;
  const std::uint32_t start = clock_.NowMs();
  std::string carry;
  char buffer[kLoginReadSize];
  for (;;) {
    const ReceiveResult r =
        ReceiveRaw(buffer, sizeof buffer, ReadWaitMs(start, clock_.NowMs(), kPromptWaitMs));
    bool prompt = false;
    if (r.status == IoStatus::kOk) {
      const std::string_view text(buffer, r.count);
      const std::string seen = carry + std::string(text);
      if (EndsWithPasswordPrompt(seen)) return PromptOutcome::kRefused;
      carry = KeyCarry(seen, kPromptCarry);
      prompt = Contains(text, kPrompt);
    }
    if (Ended(r.status)) return PromptOutcome::kFailed;
    if (MoreThanElapsed(start, clock_.NowMs(), kPromptWaitMs)) return PromptOutcome::kFailed;
    if (prompt) return PromptOutcome::kPrompt;
  }
}

bool CommandChannel::RouterLogin() {
  // Until the password is sent, a failure means the router was not reached.
  lastLoginFailure_ = LoginFailure::kUnreachable;
  if (WaitCancelled()) return false;
  if (!connection_) {
    connection_ = network_.CreateConnection();
    if (!connection_) {
      reporter_.ShowMessage(std::string(messages::kNoSocketText), std::string(kErrorCaption));
      return false;
    }
  }
  if (pace_ == Pace::kFixed) clock_.SleepMs(kLoginStepPauseMs);
  if (!connection_->Open()) {
    connection_.reset();
    reporter_.ShowMessage(std::string(messages::kNoTelnetText), std::string(kErrorCaption));
    return false;
  }
  // A reused connection object starts a new stream.
  EndStreams();
  telnet_.Reset();
  replyEnd_.Reset();
  abandonedReply_ = false;
  if (pace_ == Pace::kFixed) clock_.SleepMs(kLoginStepPauseMs);
  if (!connection_->Connect(routerAddress_, kTelnetPort, kConnectTimeoutMs)) {
    if (transcript_) transcript_->Event("connect failed " + routerAddress_);
    reporter_.ShowPossibleErrors();
    DropConnection();
    return false;
  }
  if (transcript_) {
    const std::string redirect = connection_->RedirectedTo();
    transcript_->Event("connect " + routerAddress_ + (redirect.empty() ? "" : " via " + redirect));
  }

  std::string text;
  if (pace_ == Pace::kFixed) clock_.SleepMs(kLoginStepPauseMs);
  // From here on the text that ends the login shows the prompt.
  loginTail_.clear();
  learningPrompt_ = true;
  if (!WaitForPasswordPrompt(text)) {
    reporter_.ShowMessage(std::string(messages::kPasswordPromptTimeoutText),
                          std::string(kErrorCaption));
    DropConnection();
    return false;
  }

  const std::string line = routerPassword_ + "\r\n";
  const long sent = connection_->Send(line);
  // The mask whole, however much was sent: not even a part of it shows.
  if (transcript_ && sent > 0) transcript_->Sent(std::string(SecretMask::kMask) + "\r\n");
  // A router that echoes what is typed at its password prompt echoes the
  // password.
  if (sent > 0) {
    const std::string before = receivedMask_.MaskEcho(routerPassword_, Secrets(), secretMarkers_);
    if (transcript_ && !before.empty()) transcript_->Received(before);
  }
  if (sent <= 0) {
    reporter_.ShowMessage(std::string(messages::kPasswordNotSentText), std::string(kErrorCaption));
    DropConnection();
    return false;
  }

  // The router asked for the password and got it: a failure now is the
  // password refused (asked again, or the connection closed on it).
  lastLoginFailure_ = LoginFailure::kRefused;
  if (WaitForCommandPrompt(text) != PromptOutcome::kPrompt) {
    reporter_.ShowMessage(std::string(messages::kLoginRefusedText), std::string(kErrorCaption));
    DropConnection();
    return false;
  }
  learningPrompt_ = false;
  prompt_ = PromptFromLoginTail(loginTail_);
  lastLoginFailure_ = LoginFailure::kNone;
  everLoggedIn_ = true;
  return true;
}

bool CommandChannel::RestartRouter(bool relogin, const RestartTicker& ticker,
                                   std::string* refusal) {
  if (pace_ == Pace::kPrompt) return RestartToPrompt(relogin, ticker, refusal);
  SendCommand(lines::kRestart);
  if (!ticker) {
    clock_.SleepMs(kRestartPauseMs);
  } else {
    for (std::uint32_t waited = 0; waited < kRestartPauseMs;) {
      const std::uint32_t step = std::min(kRestartTickMs, kRestartPauseMs - waited);
      clock_.SleepMs(step);
      waited += step;
      ticker(waited);
    }
  }
  // What the router printed during the wait: a router still there that
  // refused the line has not restarted.
  std::string answer;
  char buffer[collect::kCollectReadSize];
  ReceiveResult r = ReceiveRaw(buffer, sizeof buffer, 0);
  for (; r.status == IoStatus::kOk && answer.size() < kMaxCollectBytes;
       r = ReceiveRaw(buffer, sizeof buffer, 0)) {
    answer.append(buffer, r.count);
  }
  if (IsOpen() && !Ended(r.status) && RestartRefused(answer, refusal)) return false;
  DropConnection();
  return relogin ? RouterLogin() : false;
}

bool CommandChannel::RestartRefused(std::string_view answer, std::string* refusal) {
  const std::optional<Refusal> found = FindRefusal(answer, {std::string(kRestartLine)});
  if (!found) return false;
  if (refusal) *refusal = found->answer;
  return true;
}

bool CommandChannel::ReconnectRouter(std::uint32_t delayMs) {
  DropConnection();
  if (pace_ == Pace::kPrompt && delayMs != 0) return LoginAgain(clock_.NowMs(), delayMs);
  if (delayMs != 0) clock_.SleepMs(delayMs);
  return RouterLogin();
}

void CommandChannel::DropConnection() {
  prompt_.clear();
  learningPrompt_ = false;
  if (!connection_) return;
  EndStreams();
  connection_->ShutdownSend();
  connection_->Close();
  connection_.reset();
  telnet_.Reset();
  replyEnd_.Reset();
  abandonedReply_ = false;
  if (transcript_) transcript_->Event("closed");
}

// A router may print a secret back (an echo at login, a listing of SNMP

}  // namespace quorvik
