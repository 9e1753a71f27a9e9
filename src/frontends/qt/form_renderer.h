// FormRenderer: one form turned into Qt widgets, the single generic
// renderer behind every dialog and page of this front end.
//
// Layout follows the template: the form and each group box are grids
// (QGridLayout; group boxes are QGroupBoxes with a grid of their own). A
// labelled edit, address or list puts its label at (row, col) and its box
// at (row, col+1), or at (row+1, col) with labelabove; other kinds take one
// cell. Tab order is template order. Group boxes that stand side by side or
// one above the other keep their columns in line: the form's columns that
// hold group boxes are equally wide, and groups of the same shape (as many
// columns inside) in one row or one column of the form share their inner
// column widths, so labels, values and units line up across them.
//
// Data flow: a user's edit is written into its Control at once (then the
// control's onChange runs); a click on a button, check box or radio button
// is Dialog::Click. Every such entry passes through the UiGate, whose
// after-hook brings all widgets up to date again. Sync() copies controls
// to widgets (text, checks, rows, selection, progress, enabled, visible,
// captions) and never runs a handler.
//
// Radio buttons are not exclusive on their own: the form's radio groups
// decide, and Sync shows the result. As on the desktop, a radio group is
// one Tab stop (its selected button, or its first usable one while none is
// selected), and the arrow keys move through the group's usable buttons,
// selecting each as a click would.
//
// A push button that is disabled and has no handler is not shown (it could
// never do anything); static texts can be selected and copied with the
// mouse (the demo's password).
#pragma once

#include <QWidget>
#include <array>
#include <string>
#include <string_view>
#include <vector>

class QGridLayout;
class QLabel;
class QLineEdit;

namespace quorvik {

class Dialog;
class UiGate;
struct Control;

class FormRenderer : public QWidget {
 public:
  FormRenderer(Dialog& dialog, UiGate& gate, QWidget* parent = nullptr);
  ~FormRenderer() override;

  Dialog& dialog() const { return dialog_; }

  void Sync();
  // Gives the focus to the first control that takes it.
  void FocusFirst();
  // For after the default button was pressed and its dialog stayed open
  // (a refused login): the form's masked edit takes the focus with its
  // text selected, so that typing replaces it. Nothing when the form has no
  // default button or no usable masked edit.
  void FocusMaskedForRetyping();

  // The widget that shows control `id` (QLineEdit, QPlainTextEdit,
  // QCheckBox, QRadioButton, QPushButton, QTreeWidget, QLabel,
  // QProgressBar, ArtworkView; an address: the widget holding its boxes);
  // null if none.
  QWidget* WidgetOf(std::string_view id) const;
  // The label cell of a labelled edit, address or list; null if none.
  QLabel* LabelOf(std::string_view id) const;
  // Box `index` (0..3) of an address control; null if none.
  QLineEdit* AddressBox(std::string_view id, int index) const;
  // The group box with this template id; null if none.
  QWidget* GroupBoxOf(std::string_view id) const;

 private:
  struct Binding;
  // Where a control goes: the form's own grid or a group box's.
  struct Grid {
    QWidget* host;
    QGridLayout* layout;
    int columns;  // cells the grid's controls take across
  };

  void Build();
  // Lines up the group boxes' columns (see the top of this file).
  void AlignGroups();
  void BuildControl(std::size_t index, const Grid& grid);
  void Place(Binding& b, const Control& c, QWidget* box, const Grid& grid);
  void Edited(std::size_t index);
  void SyncOne(Binding& b);
  // One Tab stop per radio group (see the top of this file).
  void SyncRadioTabStops();
  // An arrow key on the radio button of binding `index`: the next (or
  // previous) usable button of its group, round the end, is selected.
  void StepRadio(std::size_t index, bool forward);
  bool eventFilter(QObject* watched, QEvent* event) override;
  void SetTabOrder();
  Control& ControlAt(std::size_t index) const;
  const Binding* Find(std::string_view id) const;

  Dialog& dialog_;
  UiGate& gate_;
  std::vector<Binding> bindings_;
  bool syncing_ = false;
};

// Enter with the focus on an enabled push button of `window` presses that
// button, as on the desktop, where the focused button is the default for
// the moment; true when it did. The window's own Enter handling (the
// dialog's default button) is for every other focus.
bool PressFocusedButton(QWidget& window);

}  // namespace quorvik
