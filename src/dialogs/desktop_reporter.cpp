#include "dialogs/desktop_reporter.h"

#include "dialogs/cerrorsdlg.h"
#include "ui/desktop.h"

namespace quorvik {

void DesktopReporter::ShowMessage(const std::string& text, const std::string& caption) {
  desktop_.MessageBox(text, caption);
}

void DesktopReporter::ShowPossibleErrors() {
  CERRORSDLG notice(desktop_);
  desktop_.RunModal(notice);
}

}  // namespace quorvik
