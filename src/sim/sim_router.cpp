#include "sim/sim_router.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>

#include "sim/adsl_line.h"
#include "sim/command_registry.h"
#include "sim/families.h"
#include "sim/session.h"
#include "sim/state_file.h"

namespace quorvik::sim {
namespace {

// A batch handed over by "batch execute", due delayMs after start.
struct ScheduledBatch {
  std::uint32_t start = 0;
  std::uint32_t delayMs = 0;
  std::vector<std::string> commands;
};

std::uint32_t SessionSeed(std::uint32_t seed, SessionId id) {
  return seed * 7919u + static_cast<std::uint32_t>(id);
}

// What a queued line may ask of the router while it is only being tried:
// nothing happens.
class TrialActions : public RouterActions {
 public:
  explicit TrialActions(const SimOptions& options) : options_(options) {}
  const SimOptions& options() const override { return options_; }
  bool SaveConfig() override { return true; }
  void Restart() override {}
  std::string QueueBatch(std::string) override { return {}; }
  std::vector<std::string> QueuedBatch() const override { return {}; }
  void ClearBatch() override {}
  void SetBatchDelay(std::uint32_t) override {}
  std::string ExecuteBatch() override { return {}; }

 private:
  const SimOptions& options_;
};

// "ERROR: x" without its "ERROR: ", to quote inside another error line.
std::string_view ErrorReason(std::string_view line) {
  if (line.ends_with("\r\n")) line.remove_suffix(2);
  const std::size_t end = line.find("\r\n");
  if (end != std::string_view::npos) line = line.substr(0, end);
  if (line.starts_with("ERROR: ")) line.remove_prefix(7);
  return line;
}

}  // namespace

class SimRouter::Impl : public RouterActions, public CommandRunner {
 public:
  Impl(SimOptions options, Clock& clock, RouterState start)
      : options_(std::move(options)),
        clock_(clock),
        registry_(BuiltInCommands()),
        running_(std::move(start)),
        line_(running_.adsl.mode, options_.seed, clock_.NowMs()) {
    LoadStateFile();
    saved_ = running_;
    line_ = AdslLine(running_.adsl.mode, options_.seed, clock_.NowMs());
  }

  // --- RouterActions ---
  const SimOptions& options() const override { return options_; }

  bool SaveConfig() override {
    if (loading_) return true;
    saved_ = running_;
    if (!options_.stateFile) return true;
    return WriteStateFile(*options_.stateFile, registry_.SaveLines(saved_));
  }

  void Restart() override {
    if (loading_) return;
    const std::uint32_t now = clock_.NowMs();
    restarting_ = true;
    restartStart_ = now;
    ++restarts_;
    for (auto& [id, session] : sessions_) session->End();
    running_ = saved_;
    batch_.clear();
    trial_.reset();
    scheduled_.clear();
    batchDelayMs_ = 0;
    // A reboot starts the line afresh: counters from zero, and it has
    // trained again by the time the router answers.
    line_ =
        AdslLine(running_.adsl.mode, options_.seed + static_cast<std::uint32_t>(restarts_), now);
    line_.Retrain(running_.adsl.mode, now, std::max(options_.restartDownMs, AdslLine::kRetrainMs));
  }

  std::string QueueBatch(std::string command) override {
    TrialUpToDate();
    std::string refusal = Try(*trial_, command);
    if (refusal.empty()) batch_.push_back(std::move(command));
    return refusal;
  }
  std::vector<std::string> QueuedBatch() const override { return batch_; }
  void ClearBatch() override {
    batch_.clear();
    trial_.reset();
  }
  void SetBatchDelay(std::uint32_t delayMs) override { batchDelayMs_ = delayMs; }

  std::string ExecuteBatch() override {
    TrialUpToDate();
    std::string refusal;
    for (const auto& [number, error] : trial_->failures) {
      refusal += "ERROR: batch line " + std::to_string(number) + " '" + batch_[number - 1] +
                 "': " + std::string(ErrorReason(error)) + "\r\n";
    }
    std::vector<std::string> commands = std::exchange(batch_, {});
    trial_.reset();
    const std::uint32_t delayMs = std::exchange(batchDelayMs_, 0);
    if (!refusal.empty()) return refusal + "ERROR: batch failed\r\n";
    scheduled_.push_back({clock_.NowMs(), delayMs, std::move(commands)});
    return {};
  }

  // --- CommandRunner ---
  std::string RunCommand(std::string_view line, bool& close) override {
    if (line.find_first_not_of(' ') == std::string_view::npos) return "";
    CommandContext context = Context(false);
    if (!registry_.Run(context, line)) {
      const std::size_t start = line.find_first_not_of(' ');
      return "ERROR: unknown command '" + std::string(line.substr(start)) + "'\r\n";
    }
    close = context.closeSession;
    return context.output;
  }

  bool AcceptsPassword(std::string_view password) override {
    return IsWriteCommunity(running_, password);
  }

  // --- for SimRouter ---
  void Poll() {
    const std::uint32_t now = clock_.NowMs();
    if (restarting_ && now - restartStart_ >= options_.restartDownMs) restarting_ = false;
    line_.SetHeldDown(options_.Has(Fault::kLineDown), now);
    // Run due batches one at a time: a batch may restart the router, which
    // cancels the others.
    for (;;) {
      auto due = std::find_if(scheduled_.begin(), scheduled_.end(), [now](const ScheduledBatch& b) {
        return now - b.start >= b.delayMs;
      });
      if (due == scheduled_.end()) break;
      const std::vector<std::string> commands = std::move(due->commands);
      scheduled_.erase(due);
      RunQueued(commands);
    }
  }

  std::optional<SessionId> OpenSession() {
    Poll();
    if (restarting_) return std::nullopt;
    const SessionId id = nextId_++;
    auto session = std::make_unique<SimSession>(options_, *this, SessionSeed(options_.seed, id));
    session->Start();
    sessions_.emplace(id, std::move(session));
    return id;
  }

  void Input(SessionId id, std::string_view bytes) {
    Poll();
    const auto found = sessions_.find(id);
    if (found == sessions_.end() || found->second->Ended()) return;
    if (options_.keepReceived) received_.append(bytes);
    found->second->Feed(bytes);
  }

  std::vector<OutputChunk> TakeOutput(SessionId id) {
    const auto found = sessions_.find(id);
    if (found == sessions_.end()) return {};
    return found->second->TakeOutput();
  }

  bool SessionEnded(SessionId id) const {
    const auto found = sessions_.find(id);
    return found == sessions_.end() || found->second->Ended();
  }

  void CloseSession(SessionId id) { sessions_.erase(id); }

  std::mutex mutex;
  SimOptions options_;
  Clock& clock_;
  CommandRegistry registry_;
  std::string received_;
  RouterState running_;
  RouterState saved_;
  AdslLine line_;
  bool restarting_ = false;

 private:
  CommandContext Context(bool fromBatch) {
    return CommandContext(running_, line_, *this, clock_.NowMs(), fromBatch);
  }

  // The queue tried on a copy of the configuration it started from: the
  // state it leaves, and the queued lines that failed on it (numbered
  // from 1) with their errors.
  struct Trial {
    RouterState base;
    RouterState state;
    AdslLine line;
    std::vector<std::pair<std::size_t, std::string>> failures;
  };

  // Runs a line on the trial's state; its errors, empty when it was taken.
  std::string Try(Trial& trial, std::string_view command) {
    TrialActions actions(options_);
    CommandContext context(trial.state, trial.line, actions, clock_.NowMs(), true);
    if (!registry_.Run(context, command)) {
      const std::size_t start = command.find_first_not_of(' ');
      return "ERROR: unknown command '" +
             std::string(command.substr(std::min(start, command.size()))) + "'\r\n";
    }
    return ErrorLines(context.output);
  }

  // Lines sent outside the batch may have changed the running
  // configuration since the queue was last tried: then it is tried again.
  void TrialUpToDate() {
    if (trial_ && trial_->base == running_) return;
    trial_.emplace(Trial{running_, running_, line_, {}});
    for (std::size_t i = 0; i < batch_.size(); ++i) {
      std::string error = Try(*trial_, batch_[i]);
      if (!error.empty()) trial_->failures.emplace_back(i + 1, std::move(error));
    }
  }

  void RunQueued(const std::vector<std::string>& commands) {
    const int restartsBefore = restarts_;
    for (const std::string& command : commands) {
      CommandContext context = Context(true);
      registry_.Run(context, command);
      // The rest of the queue went down with the router.
      if (restarts_ != restartsBefore) return;
    }
  }

  // The configuration the router boots with: the start one, or, when there
  // is a state file, the factory one changed by its lines.
  void LoadStateFile() {
    if (!options_.stateFile) return;
    const auto lines = ReadStateFile(*options_.stateFile);
    if (!lines) return;
    loading_ = true;
    running_ = DefaultRouterState();
    for (const std::string& line : *lines) {
      CommandContext context = Context(true);
      context.restoring = true;
      registry_.Run(context, line);
    }
    loading_ = false;
  }

  std::map<SessionId, std::unique_ptr<SimSession>> sessions_;
  SessionId nextId_ = 1;
  std::vector<std::string> batch_;
  std::optional<Trial> trial_;  // the queue tried; none while it is empty or after a change
  std::uint32_t batchDelayMs_ = 0;
  std::vector<ScheduledBatch> scheduled_;
  std::uint32_t restartStart_ = 0;
  int restarts_ = 0;
  bool loading_ = false;
};

SimRouter::SimRouter(SimOptions options, Clock& clock, RouterState start)
    : impl_(std::make_unique<Impl>(std::move(options), clock, std::move(start))) {}

SimRouter::~SimRouter() = default;

SimOptions& SimRouter::options() {
  return impl_->options_;
}

std::string SimRouter::Received() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->received_;
}

void SimRouter::ClearReceived() {
  std::lock_guard lock(impl_->mutex);
  impl_->received_.clear();
}

std::vector<std::string> SimRouter::ReceivedLines() const {
  const std::string received = Received();
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < received.size()) {
    const std::size_t end = received.find('\n', pos);
    const std::size_t next = end == std::string::npos ? received.size() : end + 1;
    lines.push_back(received.substr(pos, next - pos));
    pos = next;
  }
  return lines;
}

RouterState& SimRouter::running() {
  std::lock_guard lock(impl_->mutex);
  impl_->Poll();
  return impl_->running_;
}

const RouterState& SimRouter::saved() const {
  std::lock_guard lock(impl_->mutex);
  impl_->Poll();
  return impl_->saved_;
}

AdslLine& SimRouter::line() {
  std::lock_guard lock(impl_->mutex);
  impl_->Poll();
  return impl_->line_;
}

bool SimRouter::Refusing() const {
  std::lock_guard lock(impl_->mutex);
  impl_->Poll();
  return impl_->restarting_;
}

std::optional<SessionId> SimRouter::OpenSession() {
  std::lock_guard lock(impl_->mutex);
  return impl_->OpenSession();
}

void SimRouter::Input(SessionId session, std::string_view bytes) {
  std::lock_guard lock(impl_->mutex);
  impl_->Input(session, bytes);
}

std::vector<OutputChunk> SimRouter::TakeOutput(SessionId session) {
  std::lock_guard lock(impl_->mutex);
  return impl_->TakeOutput(session);
}

bool SimRouter::SessionEnded(SessionId session) const {
  std::lock_guard lock(impl_->mutex);
  impl_->Poll();
  return impl_->SessionEnded(session);
}

void SimRouter::CloseSession(SessionId session) {
  std::lock_guard lock(impl_->mutex);
  impl_->CloseSession(session);
}

void SimRouter::Poll() {
  std::lock_guard lock(impl_->mutex);
  impl_->Poll();
}

}  // namespace quorvik::sim
