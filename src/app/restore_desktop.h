// RestoreDesktop: the desktop quorvik-cli's restore shows the pages on.
#pragma once

#include <ostream>
#include <string>

#include "app/quiet_desktop.h"
#include "ui/record.h"

namespace quorvik {

// A QuietDesktop for a restore that a person asked for: each message box
// ("box ..."), question ("ask ... -> yes": the person asked for the
// change) and preview ("dialog Commands to Send", "command ...", then
// "click Send", or "click Cancel" on a dry run) is printed as a record
// line on `out`, as are notices ("notice ..."); boxes and notices also go
// to the log.
class RestoreDesktop : public QuietDesktop {
 public:
  RestoreDesktop(MessageLog& log, std::ostream& out, RecordFormat format = RecordFormat::kText)
      : QuietDesktop(log), out_(out, format) {}

  void MessageBox(const std::string& text, const std::string& caption) override;
  bool AskYesNo(const std::string& text, const std::string& caption) override;
  bool ConfirmCommands(const CommandPreview& preview) override;
  int RunModal(Dialog& dialog) override;

 private:
  RecordWriter out_;
};

}  // namespace quorvik
