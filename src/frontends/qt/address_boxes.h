// AddressBoxes: the four boxes of an IPv4 address control, behaving as
// address boxes do on the desktop.
//
// Each box takes one value 0..255 as typed (digits only; a keystroke that
// would make the value larger, or a fourth digit, is refused). A third digit
// typed at the end of a box, or "." in a box that holds a value, moves to the
// next box with its text selected, so typing "192.168.1.50" or "10.2.0.0"
// into the first box fills all four. Backspace in an empty box, and Left at
// the start of one, move back to the box before (Right at the end moves on).
// A dotted address pasted into any box (Ctrl+V, the context menu, the
// middle button) fills all four boxes; fewer dotted parts fill the boxes
// from that one on; a paste with a part over 255 changes nothing.
//
// Every change the person makes, one keystroke or a whole paste, is reported
// once through the edited callback, after all the boxes it touched hold
// their new text. Texts set by the program (setText) are taken as they are.
#pragma once

#include <QWidget>
#include <array>
#include <functional>

class QLineEdit;

namespace quorvik {

class AddressBoxes : public QWidget {
 public:
  explicit AddressBoxes(QWidget* parent = nullptr);

  QLineEdit* box(int index) const { return boxes_.at(index); }
  const std::array<QLineEdit*, 4>& boxes() const { return boxes_; }
  void SetEditedCallback(std::function<void()> edited) { edited_ = std::move(edited); }

  // Puts a pasted text into the boxes as described above, starting at box
  // `from`; false (nothing changed) when it is not a text the boxes take.
  bool Paste(int from, const QString& text);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int IndexOf(QObject* object) const;
  void MoveTo(int index, bool selectAll);
  void Edited();

  std::array<QLineEdit*, 4> boxes_{};
  std::function<void()> edited_;
  int justAdvancedInto_ = -1;  // the box a third digit just moved to
};

}  // namespace quorvik
