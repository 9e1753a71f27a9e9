// ChannelReporter: how the command channel tells the user about a failure.
//
// The channel never shows anything itself. It reports a message box (text,
// caption, OK button, no owner) or the "Possible Errors" notice shown when
// the router cannot be reached; both calls return only once the user has
// closed what they showed. The Desktop-backed reporter lives in dialogs/
// (desktop_reporter.h); tests record the calls.
#pragma once

#include <string>

namespace quorvik {

class ChannelReporter {
 public:
  virtual ~ChannelReporter() = default;
  virtual void ShowMessage(const std::string& text, const std::string& caption) = 0;
  virtual void ShowPossibleErrors() = 0;
};

}  // namespace quorvik
