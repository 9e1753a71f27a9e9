// ReporterSwitch: a ChannelReporter that passes every report on to another
// one, which a caller can replace for a while. The program's channel
// reports through one, so that an operation that gathers the channel's
// failures instead of showing them one by one (the snapshot's reads, which
// end in one message naming the page that failed) can take the reports
// while it runs and give them back afterwards.
#pragma once

#include "channel/channel_reporter.h"

namespace quorvik {

class ReporterSwitch : public ChannelReporter {
 public:
  explicit ReporterSwitch(ChannelReporter& target) : target_(&target) {}

  void ShowMessage(const std::string& text, const std::string& caption) override {
    target_->ShowMessage(text, caption);
  }
  void ShowPossibleErrors() override { target_->ShowPossibleErrors(); }

  // While it lives, the reports go to `to`; then to where they went before.
  class Redirect {
   public:
    Redirect(ReporterSwitch& reports, ChannelReporter& to)
        : reports_(reports), saved_(reports.target_) {
      reports_.target_ = &to;
    }
    ~Redirect() { reports_.target_ = saved_; }
    Redirect(const Redirect&) = delete;
    Redirect& operator=(const Redirect&) = delete;

   private:
    ReporterSwitch& reports_;
    ChannelReporter* saved_;
  };

 private:
  ChannelReporter* target_;
};

}  // namespace quorvik
