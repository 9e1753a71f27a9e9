#include "app/quiet_desktop.h"

#include "ui/dialog.h"

namespace quorvik {

void QuietDesktop::MessageBox(const std::string& text, const std::string& caption) {
  messages_.ShowMessage(text, caption);
}

bool QuietDesktop::AskYesNo(const std::string& text, const std::string& caption) {
  questions_.push_back(caption + ": " + text);
  return false;
}

int QuietDesktop::RunModal(Dialog& dialog) {
  dialog.ResetEnded();
  const Form& form = dialog.form();
  if (form.notice()) {
    std::string texts;
    for (const Control& c : form.controls()) {
      if (c.kind == ControlKind::kText && !c.flags.hidden) {
        texts += (texts.empty() ? "" : " | ") + c.text;
      }
    }
    messages_.ShowMessage(texts, form.caption());
    dialog.Close(kOk);
    return kOk;
  }
  if (onOpen) onOpen(dialog);
  dialog.Opened();
  if (!dialog.ended() && onModal) onModal(dialog);
  if (!dialog.ended()) dialog.Close(kCancel);
  return dialog.result();
}

}  // namespace quorvik
