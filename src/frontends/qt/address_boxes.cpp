#include "frontends/qt/address_boxes.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QValidator>
#include <memory>

namespace quorvik {
namespace {

constexpr int kMaxOctet = 255;

// One box's text: empty, or one to three digits worth at most 255.
class OctetValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& pos) const override {
    (void)pos;
    if (input.isEmpty()) return Acceptable;
    if (input.size() > 3) return Invalid;
    for (QChar c : input) {
      if (c < '0' || c > '9') return Invalid;
    }
    return input.toInt() <= kMaxOctet ? Acceptable : Invalid;
  }
};

// The standard menu's Paste entry: named "edit-paste" by newer Qt, known by
// its text (which ends in the shortcut) before that.
bool IsPasteAction(const QAction& action) {
  return action.objectName() == QStringLiteral("edit-paste") ||
         action.text().section('\t', 0, 0) == QCoreApplication::translate("QLineEdit", "&Paste");
}

bool IsDot(const QKeyEvent& key) {
  return key.text() == QStringLiteral(".");
}

}  // namespace

AddressBoxes::AddressBoxes(QWidget* parent) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  for (int i = 0; i < 4; ++i) {
    if (i > 0) row->addWidget(new QLabel(QStringLiteral("."), this));
    auto* box = new QLineEdit(this);
    box->setValidator(new OctetValidator(box));
    box->setMaxLength(3);
    box->setAlignment(Qt::AlignCenter);
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    box->installEventFilter(this);
    connect(box, &QLineEdit::textEdited, this, [this, i, box] {
      // A third digit typed at the end completes the box.
      const bool complete = box->text().size() == 3 && box->cursorPosition() == 3;
      Edited();
      if (complete && i < 3) {
        MoveTo(i + 1, true);
        justAdvancedInto_ = i + 1;
      }
    });
    row->addWidget(box);
    boxes_[i] = box;
  }
  row->addStretch(1);
}

int AddressBoxes::IndexOf(QObject* object) const {
  for (int i = 0; i < 4; ++i) {
    if (boxes_[i] == object) return i;
  }
  return -1;
}

void AddressBoxes::MoveTo(int index, bool selectAll) {
  QLineEdit* box = boxes_[index];
  box->setFocus(Qt::OtherFocusReason);
  if (selectAll) {
    box->selectAll();
  } else {
    box->deselect();
    box->setCursorPosition(int(box->text().size()));
  }
}

void AddressBoxes::Edited() {
  if (edited_) edited_();
}

bool AddressBoxes::Paste(int from, const QString& text) {
  static const QRegularExpression kOctet(QStringLiteral("^[0-9]{1,3}$"));
  const QStringList parts = text.trimmed().split('.');
  if (parts.size() > 4) return false;
  for (const QString& part : parts) {
    if (!kOctet.match(part).hasMatch() || part.toInt() > kMaxOctet) return false;
  }
  // A whole address goes into all four boxes wherever it was pasted.
  const int first = parts.size() == 4 ? 0 : from;
  if (first < 0 || first + parts.size() > 4) return false;
  for (int i = first; i < first + int(parts.size()); ++i) {
    if (boxes_[i]->isReadOnly() || !boxes_[i]->isEnabled()) return false;
  }
  for (int i = 0; i < int(parts.size()); ++i) boxes_[first + i]->setText(parts[i]);
  MoveTo(first + int(parts.size()) - 1, false);
  Edited();
  return true;
}

bool AddressBoxes::eventFilter(QObject* watched, QEvent* event) {
  const int i = IndexOf(watched);
  if (i < 0) return QWidget::eventFilter(watched, event);
  QLineEdit* box = boxes_[i];
  switch (event->type()) {
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      // A "." right after a third digit moved here belongs to the box
      // before: "192.168" is two boxes, not three.
      const bool afterAdvance = justAdvancedInto_ == i;
      justAdvancedInto_ = -1;
      if (key->matches(QKeySequence::Paste)) {
        const QString text = QApplication::clipboard()->text();
        if (text.contains('.')) {
          Paste(i, text);
          return true;
        }
        return false;
      }
      if (IsDot(*key)) {
        if (!afterAdvance && !box->text().isEmpty() && i < 3) MoveTo(i + 1, true);
        return true;
      }
      const bool plain = !box->hasSelectedText();
      if (key->key() == Qt::Key_Backspace && plain && box->text().isEmpty() && i > 0) {
        MoveTo(i - 1, false);
        return true;
      }
      if (key->key() == Qt::Key_Left && key->modifiers() == Qt::NoModifier && plain &&
          box->cursorPosition() == 0 && i > 0) {
        MoveTo(i - 1, false);
        return true;
      }
      if (key->key() == Qt::Key_Right && key->modifiers() == Qt::NoModifier && plain &&
          box->cursorPosition() == box->text().size() && i < 3) {
        MoveTo(i + 1, false);
        boxes_[i + 1]->setCursorPosition(0);
        return true;
      }
      return false;
    }
    case QEvent::ContextMenu: {
      // The menu's Paste takes a dotted address too.
      auto* menuEvent = static_cast<QContextMenuEvent*>(event);
      std::unique_ptr<QMenu> menu(box->createStandardContextMenu());
      for (QAction* action : menu->actions()) {
        if (!IsPasteAction(*action)) continue;
        disconnect(action, &QAction::triggered, nullptr, nullptr);
        connect(action, &QAction::triggered, box, [this, i, box] {
          if (!Paste(i, QApplication::clipboard()->text())) box->paste();
        });
      }
      menu->exec(menuEvent->globalPos());
      return true;
    }
    case QEvent::MouseButtonRelease: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      const QClipboard* clipboard = QApplication::clipboard();
      if (mouse->button() != Qt::MiddleButton || !clipboard->supportsSelection()) return false;
      const QString text = clipboard->text(QClipboard::Selection);
      if (!text.contains('.')) return false;
      Paste(i, text);
      return true;
    }
    default:
      return QWidget::eventFilter(watched, event);
  }
}

}  // namespace quorvik
