#include "frontends/qt/commands_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "frontends/qt/artwork.h"

namespace quorvik {

namespace {

// A command line as a person reads it: without its line end.
QString Shown(const std::string& line) {
  std::string_view text(line);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

double Luminance(const QColor& color) {
  const auto channel = [](double c) {
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
         0.0722 * channel(color.blueF());
}

QColor Mix(const QColor& from, const QColor& to, double t) {
  return QColor::fromRgbF(static_cast<float>(from.redF() + (to.redF() - from.redF()) * t),
                          static_cast<float>(from.greenF() + (to.greenF() - from.greenF()) * t),
                          static_cast<float>(from.blueF() + (to.blueF() - from.blueF()) * t));
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor NoteColor(const QPalette& palette) {
  const QColor base = palette.color(QPalette::Active, QPalette::Base);
  const QColor text = palette.color(QPalette::Active, QPalette::Text);
  const QColor faint = palette.color(QPalette::Disabled, QPalette::Text);
  for (int step = 0; step <= 20; ++step) {
    const QColor c = Mix(faint, text, step / 20.0);
    if (ContrastRatio(c, base) >= kNoteMinContrast) return c;
  }
  return text;
}

CommandsDialog::CommandsDialog(const CommandPreview& preview, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromUtf8(CommandPreview::kCaption));
  setWindowIcon(ProgramIcon());
  setSizeGripEnabled(true);
  auto* layout = new QVBoxLayout(this);
  auto* intro = new QLabel(
      QStringLiteral("The router will receive these lines, in this order. Nothing has been sent "
                     "yet."),
      this);
  intro->setWordWrap(true);
  layout->addWidget(intro);

  list_ = new QListWidget(this);
  list_->setAccessibleName(QStringLiteral("Commands"));
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  for (const CommandPreview::Item& item : preview.items) {
    auto* row = new QListWidgetItem(list_);
    if (item.kind == CommandPreview::Item::Kind::kCommand) {
      row->setText(Shown(item.text));
    } else {
      row->setText(QStringLiteral("# ") + QString::fromStdString(item.text));
      QFont italic = list_->font();
      italic.setItalic(true);
      row->setFont(italic);
      row->setForeground(NoteColor(list_->palette()));
    }
  }
  layout->addWidget(list_, 1);

  auto* buttons = new QDialogButtonBox(this);
  auto* copy = buttons->addButton(QStringLiteral("Copy"), QDialogButtonBox::ActionRole);
  send_ = buttons->addButton(QStringLiteral("Send"), QDialogButtonBox::AcceptRole);
  cancel_ = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  for (QPushButton* b : {copy, send_, cancel_}) b->setAutoDefault(false);
  cancel_->setDefault(true);
  connect(copy, &QPushButton::clicked, this, [this] { CopySelection(); });
  connect(send_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  auto* copyKey = new QShortcut(QKeySequence::Copy, list_);
  connect(copyKey, &QShortcut::activated, this, [this] { CopySelection(); });
  layout->addWidget(buttons);

  // As wide and tall as the lines need, within the screen.
  const QFontMetrics metrics(list_->font());
  int width = metrics.horizontalAdvance(intro->text()) / 2;
  for (int i = 0; i < list_->count(); ++i) {
    width = std::max(width, metrics.horizontalAdvance(list_->item(i)->text()));
  }
  const int height = metrics.lineSpacing() * (list_->count() + 1);
  QRect screen(0, 0, 1024, 768);
  if (QScreen* s = QGuiApplication::primaryScreen()) screen = s->availableGeometry();
  resize(std::min(width + 80, screen.width() * 9 / 10),
         std::min(height + 140, screen.height() * 9 / 10));
  cancel_->setFocus();
}

QString CommandsDialog::SelectedText() const {
  QStringList lines;
  const bool all = list_->selectedItems().isEmpty();
  for (int i = 0; i < list_->count(); ++i) {
    if (all || list_->item(i)->isSelected()) lines << list_->item(i)->text();
  }
  return lines.join(QLatin1Char('\n'));
}

void CommandsDialog::CopySelection() const {
  QApplication::clipboard()->setText(SelectedText());
}

}  // namespace quorvik
