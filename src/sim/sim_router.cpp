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
    scheduled_.clear();
    batchDelayMs_ = 0;
    // A reboot starts the line afresh: counters from zero, and it has
    // trained again by the time the router answers.
    line_ =
        AdslLine(running_.adsl.mode, options_.seed + static_cast<std::uint32_t>(restarts_), now);
    line_.Retrain(running_.adsl.mode, now, std::max(options_.restartDownMs, AdslLine::kRetrainMs));
  }

  void QueueBatch(std::string command) override { batch_.push_back(std::move(command)); }
  std::vector<std::string> QueuedBatch() const override { return batch_; }
  void ClearBatch() override { batch_.clear(); }
  void SetBatchDelay(std::uint32_t delayMs) override { batchDelayMs_ = delayMs; }

  void ExecuteBatch() override {
    scheduled_.push_back({clock_.NowMs(), batchDelayMs_, std::exchange(batch_, {})});
    batchDelayMs_ = 0;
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
    received_.append(bytes);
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
