// ExecReporter: how `quorvik-cli exec` and `save` show the channel's
// failures: each message box as a `box` record and the Possible Errors
// notice as a `notice` record, on the output stream, in the order they
// happen among the `reply` records.
#pragma once

#include "channel/channel_reporter.h"
#include "ui/record.h"

namespace quorvik {

class ExecReporter : public ChannelReporter {
 public:
  explicit ExecReporter(RecordWriter& out) : out_(out) {}
  void ShowMessage(const std::string& text, const std::string& caption) override;
  void ShowPossibleErrors() override;

 private:
  RecordWriter& out_;
};

}  // namespace quorvik
