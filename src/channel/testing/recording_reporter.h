// RecordingReporter: a ChannelReporter for tests. It records every message
// box and Possible Errors notice with the virtual time it was shown, and
// returns at once (as if the user pressed OK).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "channel/channel_reporter.h"
#include "platform/clock.h"

namespace quorvik {

struct ReportedBox {
  std::string text;     // empty for the Possible Errors notice
  std::string caption;  // "Possible Errors" for the notice
  bool possibleErrors = false;
  std::uint32_t atMs = 0;  // clock time when shown (0 without a clock)
};

class RecordingReporter : public ChannelReporter {
 public:
  explicit RecordingReporter(Clock* clock = nullptr) : clock_(clock) {}

  void ShowMessage(const std::string& text, const std::string& caption) override {
    boxes.push_back({text, caption, false, Now()});
    if (onShow) onShow(boxes.back());
  }
  void ShowPossibleErrors() override {
    boxes.push_back({"", "Possible Errors", true, Now()});
    if (onShow) onShow(boxes.back());
  }

  // The texts of the message boxes (notices left out), in order.
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& b : boxes) {
      if (!b.possibleErrors) texts.push_back(b.text);
    }
    return texts;
  }
  int PossibleErrorsShown() const {
    int n = 0;
    for (const auto& b : boxes) n += b.possibleErrors ? 1 : 0;
    return n;
  }

  std::vector<ReportedBox> boxes;
  std::function<void(const ReportedBox&)> onShow;

 private:
  std::uint32_t Now() const { return clock_ ? clock_->NowMs() : 0; }
  Clock* clock_;
};

}  // namespace quorvik
