#include "frontends/qt/form_window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

#include "frontends/qt/artwork.h"
#include "frontends/qt/form_renderer.h"
#include "frontends/qt/ui_gate.h"
#include "frontends/qt/window_placement.h"
#include "ui/dialog.h"

namespace quorvik {

FormWindow::FormWindow(Dialog& dialog, UiGate& gate, QWidget* parent, Input input)
    : QDialog(parent), dialog_(dialog), gate_(gate), input_(input) {
  const QString caption = QString::fromStdString(dialog.form().caption());
  Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (!dialog.form().noCloseBox()) flags |= Qt::WindowCloseButtonHint;
  if (input == Input::kNone) flags = Qt::Dialog | Qt::FramelessWindowHint;
  setWindowFlags(flags);
  setWindowTitle(caption);
  setWindowIcon(ProgramIcon());
  setSizeGripEnabled(false);
  auto* layout = new QVBoxLayout(this);
  // A dialog with a list may be made larger (the list grows); others keep
  // the size their controls need.
  const auto& controls = dialog.form().controls();
  const bool hasList = std::any_of(controls.begin(), controls.end(),
                                   [](const Control& c) { return c.kind == ControlKind::kList; });
  layout->setSizeConstraint(hasList ? QLayout::SetMinimumSize : QLayout::SetFixedSize);
  if (input == Input::kNone) {
    auto* title = new QLabel(caption, this);
    title->setObjectName(QStringLiteral("caption"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
  }
  renderer_ = new FormRenderer(dialog, gate, this);
  layout->addWidget(renderer_);
}

void FormWindow::CenterOver(const QWidget* anchor) {
  PlaceOnScreen(*this, anchor);
}

void FormWindow::reject() {
  if (input_ == Input::kNone) return;
  gate_.Run([this] { dialog_.EscapePressed(); });
}

void FormWindow::keyPressEvent(QKeyEvent* event) {
  if (input_ == Input::kNone) {
    event->accept();
    return;
  }
  switch (event->key()) {
    case Qt::Key_Escape:
      event->accept();
      gate_.Run([this] { dialog_.EscapePressed(); });
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (event->modifiers() & ~(Qt::KeypadModifier)) break;
      event->accept();
      if (PressFocusedButton(*this)) return;
      gate_.Run([this] { dialog_.EnterPressed(); });
      if (!dialog_.ended()) renderer_->FocusMaskedForRetyping();
      return;
    default:
      break;
  }
  QDialog::keyPressEvent(event);
}

void FormWindow::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  if (!(windowFlags() & Qt::FramelessWindowHint)) return;
  // The border a title-less window would otherwise lack.
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::Dark));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void FormWindow::closeEvent(QCloseEvent* event) {
  event->ignore();
  if (input_ == Input::kNone) return;
  gate_.Run([this] { dialog_.CloseBoxClicked(); });
}

}  // namespace quorvik
