#include "dialogs/change_runner.h"

#include "channel/command_channel.h"
#include "dialogs/page_context.h"
#include "dialogs/router_session.h"
#include "dialogs/unsaved_changes.h"
#include "reply/command_lines.h"

namespace quorvik {

namespace {

std::string Seconds(std::uint32_t ms) {
  if (ms % 1000 == 0) return std::to_string(ms / 1000) + " s";
  return std::to_string(ms / 1000) + "." + std::to_string(ms % 1000 / 100) + " s";
}

// The restart waits this long before the login: the channel's own pause.
constexpr std::uint32_t kRestartWaitMs = CommandChannel::kRestartPauseMs;

}  // namespace

CommandPreview PreviewOf(const Script& script, const CommandChannel& channel) {
  using Kind = CommandPreview::Item::Kind;
  CommandPreview preview;
  const auto command = [&](const std::string& line) {
    preview.items.push_back({Kind::kCommand, MaskSecrets(line, channel)});
  };
  const auto note = [&](std::string text) {
    preview.items.push_back({Kind::kNote, std::move(text)});
  };
  for (const ScriptStep& s : script.steps()) {
    switch (s.kind) {
      case ScriptStep::Kind::kSend:
      case ScriptStep::Kind::kAwait:
      case ScriptStep::Kind::kReply:
        command(s.text);
        break;
      case ScriptStep::Kind::kReconnect:
        note(s.ms == 0 ? "log in again" : "wait " + Seconds(s.ms) + ", log in again");
        break;
      case ScriptStep::Kind::kSave:
        command(std::string(lines::kConfigSave));
        break;
      case ScriptStep::Kind::kRestart:
        command(std::string(lines::kRestart));
        note("restart, wait " + Seconds(kRestartWaitMs) + ", log in again");
        break;
      case ScriptStep::Kind::kNote:
        note(s.text);
        break;
      case ScriptStep::Kind::kPause:
        // Pauses under a second only pace the dialogue.
        if (s.ms >= 1000) note("wait " + Seconds(s.ms));
        break;
      case ScriptStep::Kind::kStep:
        break;
    }
  }
  return preview;
}

CommandPreview PreviewOf(const Script& script, const RouterSession& router) {
  return PreviewOf(script, router.channel());
}

ChangeAction::ChangeAction(Desktop& desktop, CommandChannel& channel, Clock& clock,
                           UnsavedChanges& unsaved, const ChangeSettings* settings,
                           ChangeOptions options)
    : desktop_(desktop),
      channel_(channel),
      unsaved_(unsaved),
      settings_(settings),
      options_(std::move(options)),
      wait_(desktop, clock) {}

ChangeAction::ChangeAction(Desktop& desktop, RouterSession& router, UnsavedChanges& unsaved,
                           const ChangeSettings* settings, ChangeOptions options)
    : ChangeAction(desktop, router.channel(), router.clock(), unsaved, settings,
                   std::move(options)) {}

ChangeAction::ChangeAction(const PageContext& context, ChangeOptions options)
    : ChangeAction(context.desktop, context.router.channel(), context.clock, context.unsavedChanges,
                   context.changeSettings, std::move(options)) {}

ChangeAction::~ChangeAction() {
  wait_.Destroy();
}

bool ChangeAction::Confirm(const Script& whole) {
  runsBatch_ = whole.RunsBatch();
  if (!settings_ || (!settings_->preview && !settings_->dryRun)) return true;
  CommandPreview preview = PreviewOf(whole, channel_);
  preview.dryRun = settings_->dryRun;
  return desktop_.ConfirmCommands(preview) && !settings_->dryRun;
}

const ScriptOutcome& ChangeAction::Run(const Script& part) {
  return Run(part, options_.policy);
}

const ScriptOutcome& ChangeAction::Run(const Script& part, ScriptPolicy policy, bool marksUnsaved) {
  // A going-on part runs whatever came before it; a stopping one does not.
  if (!outcome_.ok && policy == ScriptPolicy::kStopAtFirstFailure) return outcome_;
  if (!started_) {
    started_ = true;
    if (options_.waitWindow) {
      wait_.ResetProgress();
      if (!options_.waitMessage.empty()) wait_.SetMessage(options_.waitMessage);
      wait_.Show();
    }
  }
  const ScriptOutcome earlier = outcome_;
  outcome_ = RunScript(part, channel_, wait_, policy);
  outcome_.FollowOn(earlier);
  if (!earlier.ok) {
    // The first failure stays the action's.
    outcome_.ok = false;
    outcome_.failedStep = earlier.failedStep;
    outcome_.failed = earlier.failed;
    if (!earlier.refusedLine.empty()) {
      outcome_.refusedLine = earlier.refusedLine;
      outcome_.refusal = earlier.refusal;
    }
  }
  // The rule looks at the whole action: its first part may hold no batch.
  const bool batch = runsBatch_ || outcome_.runsBatch;
  const bool taken = batch ? outcome_.batchExecuted && !outcome_.restarted : outcome_.changeTaken;
  if (taken && options_.marksUnsaved && marksUnsaved) {
    unsaved_.Set();
  } else if (!taken && (outcome_.saved || outcome_.restarted)) {
    unsaved_.Clear();
  }
  return outcome_;
}

const ScriptOutcome& ChangeAction::Finish() {
  if (finished_) return outcome_;
  finished_ = true;
  wait_.Destroy();
  if (settings_ && settings_->refused && !outcome_.refusedLine.empty()) {
    settings_->refused(outcome_);
  }
  // A fresh login that fails before anything is sent has told the person
  // itself (the Possible Errors notice or the channel's box): one box is
  // enough, and nothing was changed.
  const bool loginToldItself =
      !outcome_.anySent && outcome_.failed.kind == ScriptStep::Kind::kReconnect;
  if (!outcome_.ok && options_.failureBox && !loginToldItself) {
    desktop_.MessageBox(MaskSecrets(DescribeScriptFailure(outcome_), channel_), "Error");
  }
  return outcome_;
}

std::optional<ScriptOutcome> RunChange(const PageContext& context, const Script& script,
                                       ChangeOptions options) {
  ChangeAction action(context, std::move(options));
  if (!action.Confirm(script)) return std::nullopt;
  action.Run(script);
  return action.Finish();
}

}  // namespace quorvik
