#include "app/restore_desktop.h"

#include "ui/dialog.h"
#include "ui/records.h"

namespace quorvik {

void RestoreDesktop::MessageBox(const std::string& text, const std::string& caption) {
  out_ << BoxRecord(caption, text) << '\n';
  QuietDesktop::MessageBox(text, caption);
}

bool RestoreDesktop::AskYesNo(const std::string& text, const std::string& caption) {
  out_ << AskRecord(caption, text, true) << '\n';
  return true;
}

bool RestoreDesktop::ConfirmCommands(const CommandPreview& preview) {
  for (const std::string& record : PreviewRecords(preview)) out_ << record << '\n';
  out_ << (preview.dryRun ? "click Cancel" : "click Send") << '\n';
  return !preview.dryRun;
}

int RestoreDesktop::RunModal(Dialog& dialog) {
  if (dialog.form().notice()) out_ << NoticeRecord(dialog.form()) << '\n';
  return QuietDesktop::RunModal(dialog);
}

}  // namespace quorvik
