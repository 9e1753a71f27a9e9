#include "app/restore_desktop.h"

#include "ui/dialog.h"
#include "ui/records.h"

namespace quorvik {

void RestoreDesktop::MessageBox(const std::string& text, const std::string& caption) {
  out_.Write(records::Box(caption, text));
  QuietDesktop::MessageBox(text, caption);
}

bool RestoreDesktop::AskYesNo(const std::string& text, const std::string& caption) {
  out_.Write(records::Ask(caption, text, true));
  return true;
}

bool RestoreDesktop::ConfirmCommands(const CommandPreview& preview) {
  for (const Record& record : records::Preview(preview)) out_.Write(record);
  out_.Write(records::Click(preview.dryRun ? "Cancel" : "Send"));
  return !preview.dryRun;
}

int RestoreDesktop::RunModal(Dialog& dialog) {
  if (dialog.form().notice()) out_.Write(records::Notice(dialog.form()));
  return QuietDesktop::RunModal(dialog);
}

}  // namespace quorvik
