#include "frontends/qt/qt_desktop.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <algorithm>

#include "frontends/qt/artwork.h"
#include "frontends/qt/box_explanation.h"
#include "frontends/qt/chart_window.h"
#include "frontends/qt/commands_dialog.h"
#include "frontends/qt/form_renderer.h"
#include "frontends/qt/form_window.h"
#include "frontends/qt/sheet_window.h"
#include "frontends/qt/window_placement.h"
#include "ui/chart.h"
#include "ui/dialog.h"

namespace quorvik {
namespace {

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

// Keeps a window stacked above `owner` without making it a child, so that
// its lifetime stays ours alone.
void StackAbove(QWidget& window, QWidget* owner) {
  if (!owner) return;
  window.winId();
  owner->winId();
  if (window.windowHandle() && owner->windowHandle()) {
    window.windowHandle()->setTransientParent(owner->windowHandle());
  }
}

}  // namespace

QtDesktop::QtDesktop() {
  // The desktop runs its own loops; closing one window must not end them all.
  QApplication::setQuitOnLastWindowClosed(false);
  gate_.SetAfterHandler([this] { AfterEntry(); });
}

QtDesktop::~QtDesktop() {
  gate_.SetAfterHandler(nullptr);
  timers_.clear();
  charts_.clear();
  modeless_.clear();
}

void QtDesktop::Notify(const Shown& shown) {
  if (observer_) observer_(shown);
}

QWidget* QtDesktop::TopWindow() const {
  // A dialog still in its Opened is not on the screen yet (the About
  // box asking the router for its version): what it shows meanwhile goes
  // over the window beneath, not over a window that has no place yet.
  for (auto it = modal_.rbegin(); it != modal_.rend(); ++it) {
    if ((*it)->isVisible()) return *it;
  }
  return sheet_ && sheet_->isVisible() ? sheet_ : nullptr;
}

void QtDesktop::SyncAll() {
  if (sheet_) sheet_->Sync();
  for (FormWindow* window : modal_) window->renderer().Sync();
  for (auto& [dialog, window] : modeless_) window->renderer().Sync();
  for (auto& [source, window] : charts_) window->Refresh();
}

void QtDesktop::AfterEntry() {
  SyncAll();
  for (const Loop& loop : loops_) {
    if (loop.done()) loop.loop->exit();
  }
  if (gate_.busy() || firePosted_) return;
  for (const auto& [page, timer] : timers_) {
    if (!timer.pending) continue;
    firePosted_ = true;
    QTimer::singleShot(0, &context_, [this] {
      firePosted_ = false;
      FirePendingTimers();
    });
    return;
  }
}

void QtDesktop::RunLoopUntil(const std::function<bool()>& done) {
  QEventLoop loop;
  loops_.push_back({&loop, done});
  while (!done()) loop.exec();
  loops_.pop_back();
}

namespace {

QMessageBox::Icon IconOf(BoxIcon icon) {
  switch (icon) {
    case BoxIcon::kError:
      return QMessageBox::Critical;
    case BoxIcon::kWarning:
      return QMessageBox::Warning;
    case BoxIcon::kQuestion:
      return QMessageBox::Question;
    case BoxIcon::kInformation:
      break;
  }
  return QMessageBox::Information;
}

// A short text would make a box narrower than its caption, which the
// window manager then cuts ("Er..."): the box is kept wide enough for the
// caption in a bold title font, its icon and the title bar's buttons.
void KeepCaptionWhole(QMessageBox& box) {
  constexpr int kTitleBarExtra = 160;
  constexpr int kNarrowest = 280;
  QFont font = box.font();
  font.setBold(true);
  const int width = std::max(
      kNarrowest, QFontMetrics(font).horizontalAdvance(box.windowTitle()) + kTitleBarExtra);
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
  }
}

}  // namespace

int QtDesktop::ShowBox(const std::string& text, const std::string& caption, bool question,
                       const std::string& detail) {
  const UiGate::PersonWait person(gate_);
  SyncAll();
  const BoxLook look = LookOfBox(text, caption, question, detail);
  QMessageBox box(IconOf(look.icon), Q(caption), Q(KeepNumbersWithUnits(text)),
                  question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, TopWindow());
  box.setTextFormat(Qt::PlainText);
  box.setWindowIcon(ProgramIcon());
  if (!look.explanation.empty()) {
    box.setInformativeText(Q(look.explanation));
    // A path is text, whatever it holds.
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
      label->setTextFormat(Qt::PlainText);
    }
  }
  // Every question the console asks is whether to change or erase the
  // router's set-up: Enter must never be the Yes.
  if (question) box.setDefaultButton(QMessageBox::No);
  KeepCaptionWhole(box);
  Notify({question ? WindowKind::kQuestion : WindowKind::kMessage, &box});
  return box.exec();
}

void QtDesktop::MessageBox(const std::string& text, const std::string& caption) {
  ShowBox(text, caption, false, {});
}

void QtDesktop::MessageBoxWithDetail(const std::string& text, const std::string& caption,
                                     const std::string& detail) {
  ShowBox(text, caption, false, detail);
}

bool QtDesktop::AskYesNo(const std::string& text, const std::string& caption) {
  return ShowBox(text, caption, true, {}) == QMessageBox::Yes;
}

bool QtDesktop::ConfirmCommands(const CommandPreview& preview) {
  const UiGate::PersonWait person(gate_);
  SyncAll();
  CommandsDialog dialog(preview, TopWindow());
  if (preview.dryRun) {
    dialog.setWindowTitle(dialog.windowTitle() + QStringLiteral(" (dry run: nothing is sent)"));
    dialog.sendButton()->setEnabled(false);
  }
  Notify({WindowKind::kCommands, &dialog});
  return dialog.exec() == QDialog::Accepted && !preview.dryRun;
}

std::optional<std::string> QtDesktop::AskFileName(const std::string& caption,
                                                  const std::string& suggested, FileUse use) {
  gate_.ClearBusyCursor();
  SyncAll();
  QFileDialog dialog(TopWindow(), Q(caption));
  dialog.setAcceptMode(use == FileUse::kSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(use == FileUse::kSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setWindowIcon(ProgramIcon());
  dialog.selectFile(Q(suggested));
  Notify({WindowKind::kFileDialog, &dialog});
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first().toStdString();
}

int QtDesktop::RunModal(Dialog& dialog) {
  // The opening step may wait for the router (busy cursor); once it is
  // done the dialog waits for the person, even though the handler that
  // opened it is still running.
  const UiGate::PersonWait person(gate_);
  SyncAll();
  dialog.ResetEnded();
  FormWindow window(dialog, gate_, TopWindow(), FormWindow::Input::kAccepts);
  window.setWindowModality(Qt::ApplicationModal);
  modal_.push_back(&window);
  gate_.Run([&dialog] { dialog.Opened(); });
  if (!dialog.ended()) {
    window.renderer().Sync();
    PlaceOnScreen(window, TopWindow());
    window.show();
    window.renderer().FocusFirst();
    Notify({WindowKind::kModal, &window, &dialog});
    RunLoopUntil([&dialog] { return dialog.ended(); });
  }
  modal_.pop_back();
  return dialog.result();
}

void QtDesktop::ShowModeless(Dialog& dialog) {
  SyncAll();
  std::unique_ptr<FormWindow>& window = modeless_[&dialog];
  if (!window) {
    window = std::make_unique<FormWindow>(dialog, gate_, nullptr, FormWindow::Input::kNone);
    StackAbove(*window, TopWindow());
  }
  window->renderer().Sync();
  window->CenterOver(sheet_ ? static_cast<QWidget*>(sheet_) : TopWindow());
  window->show();
  window->repaint();
  Notify({WindowKind::kModeless, window.get(), &dialog});
}

void QtDesktop::DestroyModeless(Dialog& dialog) {
  modeless_.erase(&dialog);
}

FormRenderer* QtDesktop::RendererOf(const Dialog& dialog, QWidget** window) const {
  if (FormWindow* w = WindowOf(dialog)) {
    *window = w;
    return &w->renderer();
  }
  if (sheet_) {
    const auto& pages = sheet_->sheet().pages();
    for (std::size_t i = 0; i < pages.size(); ++i) {
      if (pages[i] == &dialog) {
        *window = sheet_;
        return &sheet_->page(int(i));
      }
    }
  }
  return nullptr;
}

void QtDesktop::Repaint(Dialog& dialog) {
  QWidget* window = nullptr;
  FormRenderer* renderer = RendererOf(dialog, &window);
  if (!renderer || !window->isVisible()) return;
  renderer->Sync();
  renderer->repaint();
  Notify({WindowKind::kRepainted, window, &dialog});
}

FormWindow* QtDesktop::WindowOf(const Dialog& dialog) const {
  for (FormWindow* window : modal_) {
    if (&window->dialog() == &dialog) return window;
  }
  auto it = modeless_.find(&dialog);
  return it == modeless_.end() ? nullptr : it->second.get();
}

void QtDesktop::StartTimer(Page& page, std::uint32_t ms) {
  PageTimer& entry = timers_[&page];
  if (!entry.timer) {
    entry.timer = std::make_unique<QTimer>();
    QObject::connect(entry.timer.get(), &QTimer::timeout, &context_,
                     [this, &page] { TimerFired(page); });
  }
  entry.pending = false;
  entry.timer->start(static_cast<int>(ms));
}

void QtDesktop::StopTimer(Page& page) {
  timers_.erase(&page);
}

bool QtDesktop::TimerPending(const Page& page) const {
  auto it = timers_.find(&page);
  return it != timers_.end() && it->second.pending;
}

void QtDesktop::TimerFired(Page& page) {
  auto it = timers_.find(&page);
  if (it == timers_.end()) return;
  if (gate_.busy()) {
    it->second.pending = true;
    return;
  }
  RunTimer(page);
}

void QtDesktop::RunTimer(Page& page) {
  if (page.TimerIsBackground()) {
    // A refresh cut short by the person's act starts again as soon as that
    // act has run, when the page still reads (its timer is set).
    if (gate_.RunBackground([&page] { page.TimerTick(); })) {
      auto it = timers_.find(&page);
      if (it != timers_.end() && it->second.timer && it->second.timer->isActive()) {
        it->second.timer->start(0);
      }
    }
  } else {
    gate_.Run([&page] { page.TimerTick(); });
  }
}

bool QtDesktop::FireTimerNow(Page& page) {
  auto it = timers_.find(&page);
  if (it == timers_.end() || gate_.busy()) return false;
  it->second.pending = false;
  RunTimer(page);
  return true;
}

void QtDesktop::FirePendingTimers() {
  // An entry that began before this call came round re-posts it when done.
  if (gate_.busy()) return;
  std::vector<Page*> due;
  for (auto& [page, timer] : timers_) {
    if (timer.pending) due.push_back(const_cast<Page*>(page));
  }
  for (Page* page : due) {
    auto it = timers_.find(page);
    if (it == timers_.end() || !it->second.pending) continue;
    it->second.pending = false;
    RunTimer(*page);
  }
}

void QtDesktop::RunSheet(Sheet& sheet) {
  const UiGate::PersonWait person(gate_);
  SyncAll();
  SheetWindow* outer = sheet_;
  auto window = std::make_unique<SheetWindow>(sheet, gate_);
  sheet_ = window.get();
  gate_.Run([&sheet] { sheet.Start(); });
  if (!sheet.ended()) {
    window->Sync();
    PlaceOnScreen(*window, nullptr);
    window->show();
    Notify({WindowKind::kSheet, window.get(), nullptr, &sheet});
    RunLoopUntil([&sheet] { return sheet.ended(); });
  }
  // The pages go with the sheet, and with them their timers and charts.
  for (const Page* page : sheet.pages()) timers_.erase(page);
  charts_.clear();
  window->hide();
  sheet_ = outer;
}

void QtDesktop::ShowChart(ChartSource& source) {
  SyncAll();
  std::unique_ptr<ChartWindow>& window = charts_[&source];
  if (!window) {
    window = std::make_unique<ChartWindow>(source, nullptr);
    window->resize(window->sizeHint());
    // Cascaded from the window it was opened over.
    if (QWidget* anchor = TopWindow()) {
      window->move(anchor->frameGeometry().topLeft() + QPoint(48, 48));
    }
    StackAbove(*window, TopWindow());
  }
  window->Refresh();
  window->show();
  window->raise();
  window->activateWindow();
  Notify({WindowKind::kChart, window.get(), nullptr, nullptr, &source});
}

ChartWindow* QtDesktop::ChartWindowOf(const ChartSource& source) const {
  auto it = charts_.find(&source);
  return it == charts_.end() ? nullptr : it->second.get();
}

}  // namespace quorvik
