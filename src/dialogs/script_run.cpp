#include "dialogs/script_run.h"

#include "channel/command_channel.h"
#include "dialogs/cwaitdlg.h"

namespace quorvik {

namespace {

constexpr std::string_view kBatchExecute = "batch execute\r\n";

// A command line as a person reads it: without its line end.
std::string Shown(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  return std::string(line);
}

}  // namespace

Script& Script::Send(std::string line) {
  steps_.push_back({ScriptStep::Kind::kSend, std::move(line), 0});
  return *this;
}

Script& Script::Step(int count) {
  for (int i = 0; i < count; ++i) steps_.push_back({ScriptStep::Kind::kStep, {}, 0});
  return *this;
}

Script& Script::Pause(std::uint32_t ms) {
  steps_.push_back({ScriptStep::Kind::kPause, {}, ms});
  return *this;
}

Script& Script::Await(std::string line, std::uint32_t limitMs) {
  steps_.push_back({ScriptStep::Kind::kAwait, std::move(line), limitMs});
  return *this;
}

Script& Script::Reconnect(std::uint32_t delayMs) {
  steps_.push_back({ScriptStep::Kind::kReconnect, {}, delayMs});
  return *this;
}

Script& Script::Save() {
  steps_.push_back({ScriptStep::Kind::kSave, {}, 0});
  return *this;
}

Script& Script::Restart() {
  steps_.push_back({ScriptStep::Kind::kRestart, {}, 0});
  return *this;
}

Script& Script::Append(const Script& other) {
  steps_.insert(steps_.end(), other.steps_.begin(), other.steps_.end());
  return *this;
}

std::vector<std::string> Script::Lines() const {
  std::vector<std::string> lines;
  for (const ScriptStep& s : steps_) {
    if (s.kind == ScriptStep::Kind::kSend || s.kind == ScriptStep::Kind::kAwait) {
      lines.push_back(s.text);
    }
  }
  return lines;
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
    }
  }
  return trace;
}

ScriptOutcome RunScript(const Script& script, CommandChannel& channel, CWAITDLG& wait,
                        ScriptPolicy policy) {
  const bool stop = policy == ScriptPolicy::kStopAtFirstFailure;
  ScriptOutcome outcome;
  const auto& steps = script.steps();
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const ScriptStep& s = steps[i];
    bool ok = true;
    switch (s.kind) {
      case ScriptStep::Kind::kSend:
        // Stopping runs say what happened once, at the end; going-on runs
        // let the channel tell each failure as it happens.
        ok = stop ? channel.SendRaw(s.text) == static_cast<long>(s.text.size())
                  : channel.SendCommand(s.text) == static_cast<long>(s.text.size());
        break;
      case ScriptStep::Kind::kStep:
        wait.StepProgress();
        break;
      case ScriptStep::Kind::kPause:
        channel.clock().SleepMs(s.ms);
        break;
      case ScriptStep::Kind::kAwait: {
        std::string reply;
        ok = stop ? channel.TrySendAndCollect(s.text, reply, s.ms)
                  : channel.SendAndCollect(s.text, reply, s.ms);
        // A line that timed out may still have reached the router.
        outcome.anySent = true;
        break;
      }
      case ScriptStep::Kind::kReconnect:
        ok = channel.ReconnectRouter(s.ms);
        break;
      case ScriptStep::Kind::kSave:
        ok = channel.SaveRouterConfig();
        outcome.anySent = true;
        break;
      case ScriptStep::Kind::kRestart:
        ok = channel.RestartRouter(true);
        outcome.anySent = true;
        break;
    }
    if (ok && (s.kind == ScriptStep::Kind::kSend || s.kind == ScriptStep::Kind::kAwait)) {
      outcome.anySent = true;
      if (s.text == kBatchExecute) outcome.batchExecuted = true;
    }
    if (!ok && outcome.ok) {
      outcome.ok = false;
      outcome.failedStep = i;
      outcome.failed = s;
    }
    if (!ok && stop) break;
  }
  return outcome;
}

std::string DescribeScriptFailure(const ScriptOutcome& outcome) {
  if (outcome.ok) return {};
  const ScriptStep& s = outcome.failed;
  if (outcome.batchExecuted) {
    if (s.kind == ScriptStep::Kind::kReconnect) {
      return "The router has run the new set-up, but logging in to it again afterwards failed. "
             "Check the router's set-up once it can be reached again.";
    }
    return "The router has run the new set-up, but a later step failed (\"" + Shown(s.text) +
           "\"). Check the router's set-up.";
  }
  std::string what;
  switch (s.kind) {
    case ScriptStep::Kind::kSend:
      what = "The line \"" + Shown(s.text) + "\" could not be sent to the router";
      break;
    case ScriptStep::Kind::kAwait:
      what = "The router did not answer \"" + Shown(s.text) + "\" in time";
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
