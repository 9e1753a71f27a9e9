// CommandsDialog: the "Commands to Send" window of the Qt front end.
//
// Shows a change's command lines and notes in a read-only monospaced list
// that can be selected and copied (Ctrl+C, or the "Copy" button, which
// copies the whole list when nothing is selected), sized to its content up
// to the screen and resizable. "Send" and "Cancel"; Cancel is the default
// button and Escape cancels.
#pragma once

#include <QDialog>

#include "ui/desktop.h"

class QListWidget;
class QPushButton;

namespace quorvik {

class CommandsDialog : public QDialog {
 public:
  CommandsDialog(const CommandPreview& preview, QWidget* parent);

  QListWidget* list() const { return list_; }
  QPushButton* sendButton() const { return send_; }
  QPushButton* cancelButton() const { return cancel_; }
  // The selected lines (all of them when none is selected), one per line.
  QString SelectedText() const;
  void CopySelection() const;

 private:
  QListWidget* list_ = nullptr;
  QPushButton* send_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace quorvik
