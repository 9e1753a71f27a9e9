// FormWindow: the window of one modal or modeless dialog, a QDialog around
// the dialog's FormRenderer, with the form's caption as title and a fixed
// size, like a dialog resource.
//
// Keys and the close box belong to the dialog: Escape is EscapePressed,
// Enter EnterPressed (unless it presses the focused push button), the close
// box CloseBoxClicked, each through the UiGate.
// Nothing here closes the window: the desktop does, once the dialog has
// ended. A form marked noclosebox gets no close button. A window that takes
// no input (the Wait window) ignores keys and close requests altogether,
// and has no title bar: window managers put close, minimise and maximise
// buttons on title bars whatever a window asks, and here they could do
// nothing. Its caption stands at the top inside its own border instead.
#pragma once

#include <QDialog>

namespace quorvik {

class Dialog;
class FormRenderer;
class UiGate;

class FormWindow : public QDialog {
 public:
  enum class Input { kAccepts, kNone };

  FormWindow(Dialog& dialog, UiGate& gate, QWidget* parent, Input input);

  Dialog& dialog() const { return dialog_; }
  FormRenderer& renderer() const { return *renderer_; }
  // Places the window centred over `anchor` (over the screen when null).
  void CenterOver(const QWidget* anchor);

  void reject() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  Dialog& dialog_;
  UiGate& gate_;
  FormRenderer* renderer_;
  Input input_;
};

}  // namespace quorvik
