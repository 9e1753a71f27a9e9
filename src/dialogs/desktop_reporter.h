// DesktopReporter: the command channel's failures shown on the Desktop. A
// message is a message box with an OK button; the Possible Errors notice
// is PossibleErrorsDialog shown modally. Both return once the user has closed them.
#pragma once

#include "channel/channel_reporter.h"

namespace quorvik {

class Desktop;

class DesktopReporter : public ChannelReporter {
 public:
  explicit DesktopReporter(Desktop& desktop) : desktop_(desktop) {}
  void ShowMessage(const std::string& text, const std::string& caption) override;
  void ShowPossibleErrors() override;

 private:
  Desktop& desktop_;
};

}  // namespace quorvik
