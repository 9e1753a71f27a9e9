// FormRenderer's focus and keys: the Tab order, a radio group's one Tab
// stop and its arrow keys, the first focus, the masked edit's retyping, and
// Enter on a focused push button (form_renderer.h tells each).
#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>
#include <map>

#include "frontends/qt/form_binding.h"
#include "frontends/qt/form_renderer.h"
#include "ui/dialog.h"

namespace quorvik {

void FormRenderer::SetTabOrder() {
  std::vector<QWidget*> chain;
  for (const Binding& b : bindings_) {
    if (b.kind == ControlKind::kAddress) {
      chain.insert(chain.end(), b.boxes.begin(), b.boxes.end());
    } else if (b.edit || b.multiline || b.button || b.list) {
      chain.push_back(b.widget);
    }
  }
  for (std::size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

namespace {

bool Usable(const QWidget* w) {
  return w->isEnabled() && !w->isHidden();
}

}  // namespace

void FormRenderer::SyncRadioTabStops() {
  std::map<std::string, const Binding*, std::less<>> stops;  // radio group -> its stop
  for (const Binding& b : bindings_) {
    if (b.kind != ControlKind::kRadio || !Usable(b.button)) continue;
    const Control& c = ControlAt(b.index);
    auto [it, first] = stops.emplace(c.radioGroup, &b);
    if (!first && c.checked && !ControlAt(it->second->index).checked) it->second = &b;
  }
  for (const Binding& b : bindings_) {
    if (b.kind != ControlKind::kRadio) continue;
    auto it = stops.find(ControlAt(b.index).radioGroup);
    const Qt::FocusPolicy policy =
        it != stops.end() && it->second == &b ? Qt::StrongFocus : Qt::ClickFocus;
    if (b.button->focusPolicy() != policy) b.button->setFocusPolicy(policy);
  }
}

void FormRenderer::StepRadio(std::size_t index, bool forward) {
  const std::string& group = ControlAt(index).radioGroup;
  std::vector<const Binding*> members;
  std::size_t at = 0;
  for (const Binding& b : bindings_) {
    if (b.kind != ControlKind::kRadio || ControlAt(b.index).radioGroup != group) continue;
    if (b.index == index) at = members.size();
    members.push_back(&b);
  }
  for (std::size_t step = 1; step < members.size(); ++step) {
    const std::size_t next = (at + (forward ? step : members.size() - step)) % members.size();
    QAbstractButton* button = members[next]->button;
    if (!Usable(button)) continue;
    button->setFocus(Qt::TabFocusReason);
    button->click();
    return;
  }
}

bool FormRenderer::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->modifiers() & ~Qt::KeypadModifier) return false;
  const bool forward = key->key() == Qt::Key_Down || key->key() == Qt::Key_Right;
  const bool back = key->key() == Qt::Key_Up || key->key() == Qt::Key_Left;
  if (!forward && !back) return false;
  for (const Binding& b : bindings_) {
    if (b.kind == ControlKind::kRadio && b.button == watched) {
      StepRadio(b.index, forward);
      return true;
    }
  }
  return false;
}

void FormRenderer::FocusFirst() {
  for (const Binding& b : bindings_) {
    QWidget* w = b.kind == ControlKind::kAddress ? b.boxes[0] : b.widget;
    const bool takesFocus = b.edit || b.multiline || b.button || b.list || b.boxes[0];
    if (takesFocus && w->isEnabled() && !w->isHidden()) {
      w->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
}

void FormRenderer::FocusMaskedForRetyping() {
  const auto& controls = dialog_.form().controls();
  const bool hasDefault = std::any_of(controls.begin(), controls.end(), [](const Control& c) {
    return c.kind == ControlKind::kButton && c.flags.defaultButton;
  });
  if (!hasDefault) return;
  for (const Binding& b : bindings_) {
    if (b.edit && b.edit->echoMode() == QLineEdit::Password && b.edit->isEnabled() &&
        b.edit->isVisible()) {
      b.edit->setFocus(Qt::OtherFocusReason);
      b.edit->selectAll();
      return;
    }
  }
}

bool PressFocusedButton(QWidget& window) {
  auto* button = qobject_cast<QPushButton*>(window.focusWidget());
  if (!button || button->window() != &window || !button->isEnabled() || !button->isVisible()) {
    return false;
  }
  button->click();
  return true;
}

}  // namespace quorvik
