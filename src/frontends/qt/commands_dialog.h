// CommandsDialog: the "Commands to Send" window of the Qt front end.
//
// Shows a change's command lines and notes in a read-only monospaced list
// that can be selected and copied (Ctrl+C, or the "Copy" button, which
// copies the whole list when nothing is selected), sized to its content up
// to the screen and resizable. "Send" and "Cancel"; Cancel is the default
// button and Escape cancels.
//
// Notes and page headings stand apart from the command lines by style, not
// by faintness: a "# " prefix and italics, in a colour taken from the
// palette (so a dark theme works too) that keeps at least
// kNoteMinContrast against the list's background.
#pragma once

#include <QColor>
#include <QDialog>
#include <QPalette>

#include "ui/desktop.h"

class QListWidget;
class QPushButton;

namespace quorvik {

// The contrast ratio of two colours, as the web's accessibility
// guidelines define it (1 to 21).
double ContrastRatio(const QColor& a, const QColor& b);
inline constexpr double kNoteMinContrast = 4.5;
// The colour of a note: the palette's disabled text, moved toward its text
// as far as needed to keep kNoteMinContrast against its base.
QColor NoteColor(const QPalette& palette);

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
