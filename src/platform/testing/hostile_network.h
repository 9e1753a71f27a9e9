// HostileNetwork: a proxy between the console and a router (the in-process
// simulated router, a FakeNetwork, a TcpNetwork reaching 127.0.0.1) that
// makes the router answer as other routers do: later, in pieces, in other
// words, with text after its prompt.
//
// The proxy follows the dialogue: the first complete line sent on a
// connection is the password (not echoed); every later complete line is
// awaited in the router's text as its echo, then its answer, then the
// prompt ("\n" and `prompt`, "> " by default). The rules below act on the
// answer of a line that starts with a given text (an empty start: every
// line); text outside an answer (the banner, the password prompt) passes as
// it comes. What the router sent that the proxy could not place (no echo,
// no prompt) is passed on once the router has said nothing more for
// kHoldLimitMs, so a silent or odd router is still seen as it is.
//
// Times are counted on the clock given, which the inner network's waits
// advance (a VirtualClock for the in-process routers): a rule's pause costs
// no real time there. The proxy sends what the console sends, unchanged.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/connection.h"

namespace quorvik::testing {

class HostileNetwork : public Network {
 public:
  static constexpr std::uint32_t kHoldLimitMs = 1000;

  HostileNetwork(Network& inner, Clock& clock, std::string prompt = "> ")
      : inner_(inner), clock_(clock), prompt_(std::move(prompt)) {}

  // `text` arrives afterMs after the prompt that ends the answer to a line
  // starting with `line` (a late note, a refusal printed after the prompt).
  HostileNetwork& LateText(std::string line, std::string text, std::uint32_t afterMs) {
    rules_.push_back({Rule::kLate, std::move(line), std::move(text), {}, afterMs});
    return *this;
  }
  // In the answer to a line starting with `line`, `from` reads `to` (a
  // refusal in other words).
  HostileNetwork& Reword(std::string line, std::string from, std::string to) {
    rules_.push_back({Rule::kReword, std::move(line), std::move(from), std::move(to), 0});
    return *this;
  }
  // The answer (and the prompt after it) to a line starting with `line`
  // arrives ms after its echo.
  HostileNetwork& AnswerAfter(std::string line, std::uint32_t ms) {
    rules_.push_back({Rule::kAnswerAfter, std::move(line), {}, {}, ms});
    return *this;
  }
  // The answer to a line starting with `line` begins with `text`; the rest
  // of it (and the prompt) comes ms later.
  HostileNetwork& Lead(std::string line, std::string text, std::uint32_t ms) {
    rules_.push_back({Rule::kLead, std::move(line), std::move(text), {}, ms});
    return *this;
  }
  // A receive ends right after every `cut` in the router's text; what
  // follows comes ms later.
  HostileNetwork& CutAfter(std::string cut, std::uint32_t ms) {
    rules_.push_back({Rule::kCut, {}, std::move(cut), {}, ms});
    return *this;
  }
  // Echoes come with the blanks before their line end trimmed.
  HostileNetwork& TrimEchoBlanks() {
    trimEcho_ = true;
    return *this;
  }
  // The router answers as it does again (for the connections made from
  // now on, and for the rest of the open ones).
  void ClearRules() {
    rules_.clear();
    trimEcho_ = false;
  }

  std::unique_ptr<Connection> CreateConnection() override {
    std::unique_ptr<Connection> inner = inner_.CreateConnection();
    if (!inner) return nullptr;
    return std::make_unique<Proxied>(std::move(inner), *this);
  }

 private:
  struct Rule {
    enum Kind { kLate, kReword, kAnswerAfter, kLead, kCut } kind;
    std::string line;
    std::string text;
    std::string to;
    std::uint32_t ms;
    bool Matches(std::string_view sent) const { return sent.substr(0, line.size()) == line; }
  };

  class Proxied : public Connection {
   public:
    Proxied(std::unique_ptr<Connection> inner, HostileNetwork& network)
        : inner_(std::move(inner)), net_(network) {}

    bool Open() override {
      Reset();
      return inner_->Open();
    }
    bool Connect(const std::string& host, std::uint16_t port, std::uint32_t timeoutMs) override {
      Reset();
      const bool ok = inner_->Connect(host, port, timeoutMs);
      lastInnerAt_ = net_.clock_.NowMs();
      return ok;
    }
    long Send(std::string_view data) override {
      typed_.append(data);
      for (std::size_t end; (end = typed_.find('\n')) != std::string::npos;) {
        std::string line = typed_.substr(0, end + 1);
        typed_.erase(0, end + 1);
        if (passwordSent_) {
          awaited_.push_back(std::move(line));
        } else {
          passwordSent_ = true;
        }
      }
      return inner_->Send(data);
    }
    ReceiveResult Receive(char* buffer, std::size_t size, std::uint32_t timeoutMs) override {
      Clock& clock = net_.clock_;
      const std::uint32_t start = clock.NowMs();
      for (;;) {
        Pump(0);
        const std::uint32_t now = clock.NowMs();
        if (!out_.empty() && !Later(out_.front().readyAt, now)) return Deliver(buffer, size);
        if (innerEnded_ && out_.empty()) {
          Flush();
          if (out_.empty()) return {endStatus_, 0};
          continue;
        }
        const std::uint32_t left = RemainingMs(start, now, timeoutMs);
        if (left == 0) return {IoStatus::kTimedOut, 0};
        std::uint32_t wait = left;
        if (!out_.empty()) wait = std::min(wait, out_.front().readyAt - now);
        if (!held_.empty()) {
          wait = std::min(wait, RemainingMs(lastInnerAt_, now, kHoldLimitMs) + 1);
        }
        Pump(wait);
        if (!held_.empty() && MoreThanElapsed(lastInnerAt_, clock.NowMs(), kHoldLimitMs)) Flush();
      }
    }
    void ShutdownSend() override { inner_->ShutdownSend(); }
    void Close() override { inner_->Close(); }

   private:
    struct Chunk {
      std::string bytes;
      std::uint32_t readyAt;
    };
    enum class Phase { kEcho, kAnswer };

    static bool Later(std::uint32_t a, std::uint32_t b) {
      return static_cast<std::int32_t>(a - b) > 0;
    }

    void Reset() {
      typed_.clear();
      held_.clear();
      out_.clear();
      awaited_.clear();
      passwordSent_ = false;
      innerEnded_ = false;
      phase_ = Phase::kEcho;
    }

    // Reads what the router sent (waiting at most waitMs for the first of
    // it) and places it.
    void Pump(std::uint32_t waitMs) {
      if (innerEnded_) return;
      char buffer[4096];
      ReceiveResult r = inner_->Receive(buffer, sizeof buffer, waitMs);
      while (r.status == IoStatus::kOk) {
        held_.append(buffer, r.count);
        lastInnerAt_ = net_.clock_.NowMs();
        r = inner_->Receive(buffer, sizeof buffer, 0);
      }
      if (r.status == IoStatus::kClosed || r.status == IoStatus::kError) {
        innerEnded_ = true;
        endStatus_ = r.status;
      }
      Place();
    }

    // Takes apart the text held: echoes, answers, prompts.
    void Place() {
      for (;;) {
        if (awaited_.empty()) {
          Emit(held_, 0);
          held_.clear();
          return;
        }
        const std::string& line = awaited_.front();
        if (phase_ == Phase::kEcho) {
          const std::size_t echo = held_.find(line);
          if (echo == std::string::npos) return;
          Emit(held_.substr(0, echo), 0);
          std::string shown = line;
          if (net_.trimEcho_) {
            const std::size_t body = shown.find_last_not_of("\r\n") + 1;
            std::size_t keep = body;
            while (keep > 0 && (shown[keep - 1] == ' ' || shown[keep - 1] == '\t')) --keep;
            shown.erase(keep, body - keep);
          }
          Emit(shown, 0);
          held_.erase(0, echo + line.size());
          phase_ = Phase::kAnswer;
          continue;
        }
        // The prompt stands at the start of a line; the echo ended one.
        const std::string key = "\n" + net_.prompt_;
        const std::string withEcho = "\n" + held_;
        const std::size_t at = withEcho.find(key);
        if (at == std::string::npos) return;
        std::string answer = held_.substr(0, at);
        held_.erase(0, at + net_.prompt_.size());
        Answered(line, std::move(answer));
        awaited_.pop_front();
        phase_ = Phase::kEcho;
      }
    }

    void Answered(const std::string& line, std::string answer) {
      std::uint32_t answerAfter = 0;
      for (const Rule& rule : net_.rules_) {
        if (!rule.Matches(line)) continue;
        if (rule.kind == Rule::kReword) {
          for (std::size_t at = 0; (at = answer.find(rule.text, at)) != std::string::npos;) {
            answer.replace(at, rule.text.size(), rule.to);
            at += rule.to.size();
          }
        } else if (rule.kind == Rule::kAnswerAfter) {
          answerAfter += rule.ms;
        }
      }
      for (const Rule& rule : net_.rules_) {
        if (rule.kind == Rule::kLead && rule.Matches(line)) {
          Emit(rule.text, answerAfter);
          answerAfter = rule.ms;
        }
      }
      Emit(answer + net_.prompt_, answerAfter);
      for (const Rule& rule : net_.rules_) {
        if (rule.kind == Rule::kLate && rule.Matches(line)) Emit(rule.text, rule.ms);
      }
    }

    // Everything held goes out as it is.
    void Flush() {
      awaited_.clear();
      phase_ = Phase::kEcho;
      Emit(held_, 0);
      held_.clear();
    }

    // Queues text to arrive afterMs after what is queued before it (or
    // after now), cut after each cut rule's text.
    void Emit(std::string text, std::uint32_t afterMs) {
      if (text.empty()) return;
      const std::uint32_t now = net_.clock_.NowMs();
      std::uint32_t at =
          out_.empty() || Later(now, out_.back().readyAt) ? now : out_.back().readyAt;
      at += afterMs;
      while (!text.empty()) {
        std::size_t cutAt = text.size();
        std::uint32_t cutMs = 0;
        for (const Rule& rule : net_.rules_) {
          if (rule.kind != Rule::kCut || rule.text.empty()) continue;
          const std::size_t found = text.find(rule.text);
          if (found != std::string::npos && found + rule.text.size() < cutAt) {
            cutAt = found + rule.text.size();
            cutMs = rule.ms;
          }
        }
        out_.push_back({text.substr(0, cutAt), at});
        text.erase(0, cutAt);
        at += cutMs;
      }
    }

    // One queued piece per receive (up to size bytes), so the cuts hold.
    ReceiveResult Deliver(char* buffer, std::size_t size) {
      Chunk& front = out_.front();
      const std::size_t take = std::min(size, front.bytes.size());
      std::memcpy(buffer, front.bytes.data(), take);
      front.bytes.erase(0, take);
      if (front.bytes.empty()) out_.pop_front();
      return {IoStatus::kOk, take};
    }

    std::unique_ptr<Connection> inner_;
    HostileNetwork& net_;
    std::string typed_;
    bool passwordSent_ = false;
    std::deque<std::string> awaited_;
    Phase phase_ = Phase::kEcho;
    std::string held_;
    std::deque<Chunk> out_;
    bool innerEnded_ = false;
    IoStatus endStatus_ = IoStatus::kClosed;
    std::uint32_t lastInnerAt_ = 0;
  };

  Network& inner_;
  Clock& clock_;
  std::string prompt_;
  std::vector<Rule> rules_;
  bool trimEcho_ = false;
};

}  // namespace quorvik::testing
