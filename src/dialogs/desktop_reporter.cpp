#include "dialogs/desktop_reporter.h"

#include "dialogs/possible_errors_dialog.h"
#include "ui/desktop.h"

namespace quorvik {

void DesktopReporter::ShowMessage(const std::string& text, const std::string& caption) {
  desktop_.MessageBox(text, caption);
}

void DesktopReporter::ShowPossibleErrors() {
  PossibleErrorsDialog notice(desktop_);
  desktop_.RunModal(notice);
}

}  // namespace quorvik
