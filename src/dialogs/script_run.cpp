#include "dialogs/script_run.h"

#include <utility>

#include "channel/channel_reporter.h"
#include "channel/command_channel.h"
#include "channel/refusal.h"
#include "dialogs/wait_window.h"
#include "reply/command_lines.h"

namespace quorvik {

namespace {

constexpr std::string_view kBatchExecute = lines::kBatchExecute;
constexpr std::string_view kSaveLine = lines::kConfigSave;

}  // namespace

std::string ShownLine(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  return std::string(line);
}

Script& Script::Send(std::string line) {
  steps_.push_back({ScriptStep::Kind::kSend, std::move(line), 0, 0, {}});
  return *this;
}

Script& Script::Step(int count) {
  for (int i = 0; i < count; ++i) steps_.push_back({ScriptStep::Kind::kStep, {}, 0, 0, {}});
  return *this;
}

Script& Script::Pause(std::uint32_t ms) {
  steps_.push_back({ScriptStep::Kind::kPause, {}, ms, 0, {}});
  return *this;
}

Script& Script::Await(std::string line, std::uint32_t limitMs) {
  steps_.push_back({ScriptStep::Kind::kAwait, std::move(line), limitMs, 0, {}});
  return *this;
}

Script& Script::Reconnect(std::uint32_t delayMs) {
  steps_.push_back({ScriptStep::Kind::kReconnect, {}, delayMs, 0, {}});
  return *this;
}

Script& Script::Save() {
  steps_.push_back({ScriptStep::Kind::kSave, {}, 0, 0, {}});
  return *this;
}

Script& Script::Restart() {
  steps_.push_back({ScriptStep::Kind::kRestart, {}, 0, 0, {}});
  return *this;
}

Script& Script::Reply(std::string line, std::uint32_t pauseMs, std::uint32_t readSize) {
  steps_.push_back({ScriptStep::Kind::kReply, std::move(line), pauseMs, readSize, {}});
  return *this;
}

Script& Script::RefusedWhen(std::string answer) {
  if (!steps_.empty()) steps_.back().refusedWhen.push_back(std::move(answer));
  return *this;
}

Script& Script::Note(std::string text) {
  steps_.push_back({ScriptStep::Kind::kNote, std::move(text), 0, 0, {}});
  return *this;
}

Script& Script::Append(const Script& other) {
  steps_.insert(steps_.end(), other.steps_.begin(), other.steps_.end());
  return *this;
}

std::vector<std::string> Script::Lines() const {
  std::vector<std::string> lines;
  for (const ScriptStep& s : steps_) {
    switch (s.kind) {
      case ScriptStep::Kind::kSend:
      case ScriptStep::Kind::kAwait:
      case ScriptStep::Kind::kReply:
        lines.push_back(s.text);
        break;
      default:
        break;
    }
  }
  return lines;
}

bool Script::RunsBatch() const {
  for (const ScriptStep& s : steps_) {
    if ((s.kind == ScriptStep::Kind::kSend || s.kind == ScriptStep::Kind::kAwait) &&
        s.text == kBatchExecute) {
      return true;
    }
  }
  return false;
}

std::vector<std::string> Script::Trace() const {
  std::vector<std::string> trace;
  for (const ScriptStep& s : steps_) {
    switch (s.kind) {
      case ScriptStep::Kind::kSend:
        trace.push_back(s.text);
        break;
      case ScriptStep::Kind::kStep:
        trace.push_back("(step)");
        break;
      case ScriptStep::Kind::kPause:
        trace.push_back("(pause " + std::to_string(s.ms) + ")");
        break;
      case ScriptStep::Kind::kAwait:
        trace.push_back("(await " + s.text + " " + std::to_string(s.ms) + ")");
        break;
      case ScriptStep::Kind::kReconnect:
        trace.push_back("(reconnect " + std::to_string(s.ms) + ")");
        break;
      case ScriptStep::Kind::kSave:
        trace.push_back("(save)");
        break;
      case ScriptStep::Kind::kRestart:
        trace.push_back("(restart)");
        break;
      case ScriptStep::Kind::kReply:
        trace.push_back("(reply " + s.text + " " + std::to_string(s.ms) + ")");
        break;
      case ScriptStep::Kind::kNote:
        trace.push_back("(note " + s.text + ")");
        break;
    }
  }
  return trace;
}

namespace {

constexpr std::uint32_t kAnswersLimitMs = 5000;

bool IsBatchExecute(std::string_view line) {
  return line == kBatchExecute;
}

// The router closes the connection after these: no answer is waited for.
bool ClosesAfter(std::string_view line) {
  return line == "@close\r\n" || line == lines::kRestart;
}

// How long after the prompt of a script's last line what the router prints
// still counts as that line's answer (a report printed late).
constexpr std::uint32_t kLateAnswerMs = 250;

bool Sends(ScriptStep::Kind kind) {
  switch (kind) {
    case ScriptStep::Kind::kSend:
    case ScriptStep::Kind::kAwait:
    case ScriptStep::Kind::kReply:
    case ScriptStep::Kind::kReconnect:
    case ScriptStep::Kind::kSave:
    case ScriptStep::Kind::kRestart:
      return true;
    default:
      return false;
  }
}

// Every line but a queued batch line ("batch add ...") acts on the router
// when it arrives; after "@close" and "restart" no answer comes.
bool ActsAtOnce(std::string_view line) {
  return !line.starts_with("batch add ") && !ClosesAfter(line);
}

// One run of a script: the outcome so far and the lines sent whose answers
// are not read yet.
class ScriptRun {
 public:
  ScriptRun(const Script& script, CommandChannel& channel, WaitWindow& wait, ScriptPolicy policy)
      : steps_(script.steps()),
        channel_(channel),
        wait_(wait),
        stop_(policy == ScriptPolicy::kStopAtFirstFailure) {}

  ScriptOutcome Run() {
    for (std::size_t i = 0; i < steps_.size(); ++i) {
      if (!RunStep(i) && stop_) break;
    }
    // Also after a stop: what the router made of the lines it did get
    // decides whether it holds a change. A report the router prints a
    // little after the prompt of the last line still counts as its answer.
    // (A router that did not answer the last line at all is not waited for,
    // nor is a going-on run held: it tells what it finds as it goes.)
    if (Settle() && lastAnswered_ && stop_) {
      Late(RemainingMs(lastReadAt_, channel_.clock().NowMs(), kLateAnswerMs));
    }
    return outcome_;
  }

 private:
  struct Pending {
    std::string line;
    std::size_t step;
  };

  void Fail(std::size_t step) {
    if (!outcome_.ok) return;
    outcome_.ok = false;
    outcome_.failedStep = step;
    if (step < steps_.size()) outcome_.failed = steps_[step];
  }

  void Refused(std::size_t step, const std::string& line, const std::string& answer) {
    if (outcome_.refusedLine.empty()) {
      outcome_.refusedLine = line;
      outcome_.refusal = answer;
      // A line that acts at once may have gone out before the refusal came.
      if (lastSent_ && lastSentOnly_.front().step > step &&
          ActsAtOnce(lastSentOnly_.front().line)) {
        outcome_.sentAfterRefusal = lastSentOnly_.front().line;
      }
    }
    // A batch the router reports failed has not run.
    if (IsBatchExecute(line)) outcome_.batchExecuted = false;
    // A save refused after all saved nothing.
    if (line == kSaveLine && outcome_.saved) {
      outcome_.saved = false;
      takenLines_ += takenBeforeSave_;
      outcome_.changeTaken = takenLines_ > 0;
    }
    if (!stop_) {
      channel_.reporter().ShowMessage(
          MaskSecrets("The router refused \"" + ShownLine(line) + "\": " + answer, channel_),
          "Error");
    }
    Fail(step);
  }

  // What the answers in `text` say of `lines` (sent in this order): false
  // when one of them was refused. The lines taken count as taken.
  bool Examine(std::string_view text, const std::vector<Pending>& given) {
    // Text that comes when no line awaits its answer belongs to the last
    // line sent; before any line went out it answers nothing of this run.
    if (given.empty() && !lastSent_) return true;
    const std::vector<Pending>& lines = given.empty() ? lastSentOnly_ : given;
    std::vector<std::string> sent;
    std::vector<const std::vector<std::string>*> also;
    for (const Pending& p : lines) {
      sent.push_back(p.line);
      also.push_back(p.step < steps_.size() ? &steps_[p.step].refusedWhen : nullptr);
    }
    const std::optional<Refusal> refusal = FindRefusal(text, sent, also);
    // The last line sent was counted when its answer was read; what comes
    // later can only take that back.
    const std::size_t taken = given.empty() ? 0 : refusal ? refusal->line : lines.size();
    for (std::size_t i = 0; i < taken; ++i) Took(lines[i].line);
    if (!refusal) return true;
    // A line counted as taken that the router refuses after all is not.
    if (given.empty() && lastTaken_ && --takenLines_ == 0) outcome_.changeTaken = false;
    lastTaken_ = false;
    Refused(lines[refusal->line].step, lines[refusal->line].line, refusal->answer);
    return false;
  }

  void Took(std::string_view line) {
    outcome_.changeTaken = true;
    outcome_.restarted = false;
    ++takenLines_;
    lastTaken_ = lastSent_ && line == lastSentOnly_.front().line;
    if (IsBatchExecute(line)) {
      outcome_.batchExecuted = true;
      outcome_.batchUnknown = false;
    }
  }

  // What the router printed after the prompt of the last line sent, up to
  // now or for waitMs more, is that line's answer: false when it refuses.
  bool Late(std::uint32_t waitMs) {
    if (!pending_.empty() || !lastSent_ || !channel_.IsOpen()) return true;
    if (ClosesAfter(lastSentOnly_.front().line)) return true;
    std::string text;
    channel_.ReadArrived(text, waitMs);
    return Examine(text, {});
  }

  // Reads the answers to the lines sent without waiting, up to the last
  // one's prompt. When they do not come, the last of them fails.
  bool Settle() {
    if (pending_.empty()) return true;
    const std::vector<Pending> lines = std::move(pending_);
    pending_.clear();
    std::string text;
    const CommandChannel::ListStatus status =
        channel_.CollectAnswers(lines.back().line, text, kAnswersLimitMs);
    if (status == CommandChannel::ListStatus::kOk) Answered();
    if (!Examine(text, lines)) return false;
    if (status == CommandChannel::ListStatus::kOk) return true;
    // Sent, but the router has not answered them all.
    for (const Pending& p : lines) {
      if (IsBatchExecute(p.line)) outcome_.batchUnknown = true;
    }
    Fail(lines.back().step);
    return false;
  }

  bool RunStep(std::size_t i) {
    const ScriptStep& s = steps_[i];
    // What came since the last answer was read is that line's: a refusal
    // there stops the run before anything more goes out.
    if (Sends(s.kind) && !Late(0) && stop_) return false;
    switch (s.kind) {
      case ScriptStep::Kind::kSend: {
        // Nothing after a refused "batch add" may run the batch, and a line
        // after which the router closes leaves no later chance to read.
        if ((IsBatchExecute(s.text) || ClosesAfter(s.text)) && !Settle() && stop_) return false;
        // Stopping runs say what happened once, at the end; going-on runs
        // let the channel tell each failure as it happens.
        const bool sent = stop_ ? channel_.SendRaw(s.text) == static_cast<long>(s.text.size())
                                : channel_.SendCommand(s.text) == static_cast<long>(s.text.size());
        if (!sent) {
          Fail(i);
          return false;
        }
        outcome_.anySent = true;
        if (IsBatchExecute(s.text)) outcome_.batchUnknown = true;
        if (!ClosesAfter(s.text)) pending_.push_back({s.text, i});
        Sent(s.text, i);
        // A line that acts at once is answered before the next one goes
        // out, so that a refusal stops the change; queued batch lines only
        // queue, and their answers are read before "batch execute".
        // A going-on run stops for nothing: its lines go out as they come.
        if (stop_ && ActsAtOnce(s.text)) return Settle();
        return true;
      }
      case ScriptStep::Kind::kStep:
        wait_.StepProgress();
        return true;
      case ScriptStep::Kind::kPause:
        if (channel_.pace() == Pace::kFixed) channel_.clock().SleepMs(s.ms);
        return true;
      case ScriptStep::Kind::kNote:
        return true;
      case ScriptStep::Kind::kAwait: {
        if (IsBatchExecute(s.text) && !Settle() && stop_) return false;
        std::string reply, backlog;
        bool answered = true;
        if (stop_) {
          const CommandChannel::ListStatus status =
              channel_.Exchange(s.text, reply, s.ms, &backlog);
          if (status == CommandChannel::ListStatus::kNoConnection ||
              status == CommandChannel::ListStatus::kSendFailed) {
            Fail(i);
            return false;
          }
          answered = status == CommandChannel::ListStatus::kOk;
        } else {
          answered = channel_.SendAndCollect(s.text, reply, s.ms, &backlog);
        }
        // A line that timed out may still have reached the router.
        outcome_.anySent = true;
        outcome_.lastReply = reply;
        const std::vector<Pending> earlier = std::move(pending_);
        pending_.clear();
        if (!Examine(backlog, earlier)) return false;
        Sent(s.text, i);
        if (answered) Answered();
        if (!answered) {
          if (IsBatchExecute(s.text)) outcome_.batchUnknown = true;
          Fail(i);
          return false;
        }
        return Examine(reply, {{s.text, i}});
      }
      case ScriptStep::Kind::kReply: {
        std::string reply, backlog;
        const CommandChannel::ListStatus status =
            channel_.SendThenReply(s.text, s.ms, reply, kAnswersLimitMs, s.readSize, &backlog);
        if (status == CommandChannel::ListStatus::kNoConnection ||
            status == CommandChannel::ListStatus::kSendFailed) {
          Fail(i);
          return false;
        }
        outcome_.anySent = true;
        outcome_.lastReply = reply;
        // A silent router (no reply within the limit) is taken as done.
        // What came before the echo answers the lines sent before it; the
        // change's answer is what follows its own echo (all of the text
        // from a router that does not echo).
        std::vector<Pending> lines = std::move(pending_);
        pending_.clear();
        if (!backlog.empty() && !Examine(backlog, lines)) return false;
        if (!backlog.empty()) lines.clear();
        lines.push_back({s.text, i});
        Sent(s.text, i);
        if (status == CommandChannel::ListStatus::kOk) Answered();
        return Examine(reply, lines);
      }
      case ScriptStep::Kind::kReconnect: {
        if (!Settle() && stop_) return false;
        // A router runs a batch when its delay has passed and may report a
        // failure then, on the connection that handed it over: that is
        // read before it is left.
        std::uint32_t delayMs = s.ms;
        if (lastSent_ && IsBatchExecute(lastSentOnly_.front().line) && outcome_.batchExecuted) {
          const std::uint32_t start = channel_.clock().NowMs();
          if (!Late(channel_.BatchRunsInMs() + kLateAnswerMs) && stop_) return false;
          // The fixed pace's wait before the login was spent reading.
          if (channel_.pace() == Pace::kFixed) {
            delayMs = RemainingMs(start, channel_.clock().NowMs(), s.ms);
          }
        }
        if (!channel_.ReconnectRouter(delayMs)) {
          Fail(i);
          return false;
        }
        return true;
      }
      case ScriptStep::Kind::kSave:
        if (!Settle() && stop_) return false;
        outcome_.anySent = true;
        // Read as the script's other answers are, without a pause of its own.
        Sent(std::string(kSaveLine), i);
        lastTaken_ = false;
        if (!channel_.SaveRouterConfig(/*paced=*/false)) {
          Fail(i);
          return false;
        }
        Answered();
        // What the router took before is saved: nothing is left unsaved.
        outcome_.saved = true;
        takenBeforeSave_ = std::exchange(takenLines_, 0);
        outcome_.changeTaken = false;
        return true;
      case ScriptStep::Kind::kRestart: {
        if (!Settle() && stop_) return false;
        outcome_.anySent = true;
        // A refused restart leaves the router up with its running set-up.
        std::string refusal;
        const bool back = RestartWithBar(i, refusal);
        if (!refusal.empty()) {
          Refused(i, std::string(lines::kRestart), refusal);
          return false;
        }
        // Sent and not refused: the router restarted (whether or not the
        // login after it worked) and dropped what it had not saved.
        outcome_.restarted = true;
        outcome_.changeTaken = false;
        takenLines_ = takenBeforeSave_ = 0;
        lastTaken_ = false;
        if (!back) {
          Fail(i);
          return false;
        }
        return true;
      }
    }
    return true;
  }

  // The restart with the Wait window telling what it waits for, its bar
  // moving through the wait up to the room the later steps leave.
  bool RestartWithBar(std::size_t i, std::string& refusal) {
    int laterSteps = 0;
    for (std::size_t k = i + 1; k < steps_.size(); ++k) {
      if (steps_[k].kind == ScriptStep::Kind::kStep) ++laterSteps;
    }
    const int from = wait_.position();
    const int to = WaitWindow::kRange - WaitWindow::kStep * laterSteps;
    const std::string message = wait_.message();
    wait_.SetMessage(message + "\n(" + kRestartWaitText + ")");
    const auto tick = [&](std::uint32_t waitedMs) {
      if (to > from) {
        wait_.ShowProgressBetween(from, to, waitedMs, CommandChannel::kRestartPauseMs);
      } else {
        wait_.Repaint();
      }
    };
    tick(0);
    const bool ok = channel_.RestartRouter(true, tick, &refusal);
    if (to > from) wait_.ShowProgressBetween(from, to, 1, 1);
    wait_.SetMessage(message);
    return ok;
  }

  // Notes a line that went out (its answer may still be unread).
  void Sent(const std::string& line, std::size_t step) {
    lastSent_ = true;
    lastAnswered_ = false;
    lastSentOnly_ = {{line, step}};
  }

  // The answer to the last line sent has been read.
  void Answered() {
    lastAnswered_ = true;
    lastReadAt_ = channel_.clock().NowMs();
  }

  const std::vector<ScriptStep>& steps_;
  CommandChannel& channel_;
  WaitWindow& wait_;
  const bool stop_;
  ScriptOutcome outcome_;
  std::vector<Pending> pending_;
  bool lastSent_ = false;
  std::size_t takenLines_ = 0;  // lines the router answered without a refusal (since a save)
  std::size_t takenBeforeSave_ = 0;
  bool lastTaken_ = false;  // the last line sent is one of them
  bool lastAnswered_ = false;
  std::uint32_t lastReadAt_ = 0;       // when that answer was read
  std::vector<Pending> lastSentOnly_;  // the last line sent, as Examine takes it
};

}  // namespace

ScriptOutcome RunScript(const Script& script, CommandChannel& channel, WaitWindow& wait,
                        ScriptPolicy policy) {
  // The Wait window's steps hold the run only in the fixed pace.
  wait.SetPace(channel.pace());
  ScriptOutcome outcome = ScriptRun(script, channel, wait, policy).Run();
  outcome.runsBatch = script.RunsBatch();
  return outcome;
}

std::string DescribeScriptFailure(const ScriptOutcome& outcome) {
  if (outcome.ok) return {};
  const ScriptStep& s = outcome.failed;
  if (!outcome.refusedLine.empty()) {
    const std::string refused = "The router refused the line \"" + ShownLine(outcome.refusedLine) +
                                "\", answering \"" + outcome.refusal + "\".";
    if (outcome.batchExecuted) {
      return refused + " It had already run the new set-up before; check the router's set-up.";
    }
    if (!outcome.sentAfterRefusal.empty()) {
      // The refusal came late: the router had the lines up to this one.
      return refused + " The lines after it up to \"" + ShownLine(outcome.sentAfterRefusal) +
             "\" had already been sent when it came. The router may hold part of the new "
             "set-up; check it and apply again.";
    }
    if (outcome.refusedLine == kBatchExecute) {
      return refused + " The router may hold part of the new set-up; check it and apply again.";
    }
    if (!outcome.runsBatch && !outcome.changeTaken) return refused + " Nothing else was sent.";
    return refused + " The lines after it were not sent" +
           std::string(outcome.runsBatch ? " and the router did not run the new set-up" : "") +
           ". The router may hold part of the new set-up; check it and apply again.";
  }
  if (outcome.batchUnknown && !outcome.batchExecuted) {
    return "The router did not answer \"batch execute\" in time, so it is not known whether it "
           "ran the new set-up. Check the pages, which are read again, before applying again.";
  }
  if (outcome.batchExecuted) {
    if (s.kind == ScriptStep::Kind::kReconnect) {
      return "The router has run the new set-up, but logging in to it again afterwards failed. "
             "Check the router's set-up once it can be reached again.";
    }
    return "The router has run the new set-up, but a later step failed (\"" + ShownLine(s.text) +
           "\"). Check the router's set-up.";
  }
  std::string what;
  switch (s.kind) {
    case ScriptStep::Kind::kSend:
      what = "The line \"" + ShownLine(s.text) + "\" could not be sent to the router";
      break;
    case ScriptStep::Kind::kAwait:
      what = "The router did not answer \"" + ShownLine(s.text) + "\" in time";
      break;
    case ScriptStep::Kind::kReconnect:
      what = "Logging in to the router again failed";
      break;
    case ScriptStep::Kind::kSave:
      what = "The router did not confirm saving its configuration";
      break;
    default:
      what = "A step of the set-up failed";
      break;
  }
  if (!outcome.anySent) return what + ", so nothing was sent. The router's set-up is unchanged.";
  return what +
         ", so the rest of the set-up was not sent and the router did not run it. The router "
         "may hold part of the new set-up; check it and apply again.";
}

}  // namespace quorvik
