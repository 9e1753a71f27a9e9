#include "frontends/qt/sheet_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "frontends/qt/artwork.h"
#include "frontends/qt/form_renderer.h"
#include "frontends/qt/ui_gate.h"
#include "ui/dialog.h"

namespace quorvik {

SheetWindow::SheetWindow(Sheet& sheet, UiGate& gate)
    : QDialog(nullptr), sheet_(sheet), gate_(gate) {
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setWindowTitle(QString::fromStdString(sheet.caption()));
  setWindowIcon(ProgramIcon());

  auto* layout = new QVBoxLayout(this);
  // Never smaller than its pages need; larger when the person drags it, the
  // pages' lists growing with it.
  layout->setSizeConstraint(QLayout::SetMinimumSize);
  tabs_ = new QTabWidget(this);
  tabs_->setUsesScrollButtons(false);
  for (Page* page : sheet.pages()) {
    auto* renderer = new FormRenderer(*page, gate, tabs_);
    pages_.push_back(renderer);
    tabs_->addTab(renderer, QString::fromStdString(page->form().caption()));
  }
  layout->addWidget(tabs_);

  auto* buttons = new QHBoxLayout;
  menuButton_ = new QToolButton(this);
  menuButton_->setText(QStringLiteral("Menu"));
  menuButton_->setIcon(ProgramIcon());
  menuButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  menuButton_->setPopupMode(QToolButton::InstantPopup);
  menu_ = new QMenu(menuButton_);
  for (const MenuEntry& entry : sheet.menu()) {
    if (entry.text.empty()) {
      menu_->addSeparator();
      continue;
    }
    const unsigned command = entry.command;
    QAction* action = menu_->addAction(QString::fromStdString(entry.text));
    action->setCheckable(entry.checkable);
    action->setChecked(entry.checked);
    connect(action, &QAction::triggered, this, [this, command, action] {
      gate_.Run([this, command] { sheet_.RunMenuCommand(command); });
      // The sheet decides the check mark: show what it holds now.
      for (const MenuEntry& now : sheet_.menu()) {
        if (now.command == command && now.checkable) action->setChecked(now.checked);
      }
    });
  }
  menuButton_->setMenu(menu_);
  menuButton_->setEnabled(!menu_->isEmpty());
  buttons->addWidget(menuButton_);
  status_ = new QLabel(this);
  status_->setAccessibleName(QStringLiteral("Status"));
  buttons->addWidget(status_, 1);
  ok_ = new QPushButton(this);
  ok_->setAutoDefault(false);
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  cancel_->setAutoDefault(false);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  layout->addLayout(buttons);

  connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
    if (syncing_ || index == sheet_.activeIndex()) return;
    status_->setText(QString::fromLatin1(kReadingText));
    status_->repaint();
    gate_.Run([this, index] { sheet_.SetActivePage(index); });
    status_->clear();
  });
  connect(ok_, &QPushButton::clicked, this, [this] { gate_.Run([this] { sheet_.Close(); }); });
  connect(cancel_, &QPushButton::clicked, this, [this] { gate_.Run([this] { sheet_.Cancel(); }); });
  Sync();
}

void SheetWindow::Sync() {
  syncing_ = true;
  for (FormRenderer* page : pages_) page->Sync();
  const int active = sheet_.activeIndex();
  if (active >= 0 && tabs_->currentIndex() != active) tabs_->setCurrentIndex(active);
  for (int i = 0; i < tabs_->count(); ++i) {
    const QString caption = QString::fromStdString(sheet_.pages()[i]->form().caption());
    if (tabs_->tabText(i) != caption) tabs_->setTabText(i, caption);
  }
  const QString okText = QString::fromStdString(sheet_.okText());
  if (ok_->text() != okText) ok_->setText(okText);
  if (cancel_->isEnabled() != sheet_.cancelEnabled()) cancel_->setEnabled(sheet_.cancelEnabled());
  // Once changes can no longer be cancelled there is only Close.
  if (cancel_->isHidden() == sheet_.cancelEnabled()) cancel_->setHidden(!sheet_.cancelEnabled());
  syncing_ = false;
}

void SheetWindow::reject() {
  if (!sheet_.cancelEnabled()) return;
  gate_.Run([this] { sheet_.Cancel(); });
}

void SheetWindow::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      event->accept();
      reject();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      event->accept();
      if (PressFocusedButton(*this)) return;
      if (Page* page = sheet_.activePage()) gate_.Run([page] { page->EnterPressed(); });
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

void SheetWindow::closeEvent(QCloseEvent* event) {
  event->ignore();
  if (sheet_.cancelEnabled()) {
    gate_.Run([this] { sheet_.Cancel(); });
  } else {
    gate_.Run([this] { sheet_.Close(); });
  }
}

}  // namespace quorvik
