// The screenshot tour: its pictures, the modal dialogs, boxes and menus it
// answers, and the count of the shots it took (screenshot_tour.h).
#include "frontends/qt/screenshot_tour.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <set>
#include <vector>

#include "app/console_app.h"
#include "app/discard_changes.h"
#include "app/general_page.h"
#include "dialogs/lan_change_notice.h"
#include "dialogs/page_list_read.h"
#include "frontends/qt/artwork.h"
#include "frontends/qt/box_explanation.h"
#include "frontends/qt/chart_window.h"
#include "frontends/qt/commands_dialog.h"
#include "frontends/qt/form_renderer.h"
#include "frontends/qt/form_window.h"
#include "frontends/qt/qt_desktop.h"
#include "frontends/qt/sheet_window.h"
#include "frontends/qt/window_placement.h"
#include "line/line_page.h"
#include "monitor/monitor_page.h"
#include "multipvc/multi_pvc_dialog.h"
#include "platform/clock.h"
#include "platform/settings_store.h"
#include "sim/router_setups.h"
#include "sim/sim_network.h"
#include "sim/sim_router.h"
#include "ui/dialog.h"

namespace quorvik::shots {

namespace {

// The shots a complete tour takes (pages are added as the sheet shows them).
const char* const kExpected[] = {"login",
                                 "possible_errors",
                                 "box_with_explanation",
                                 "login_after_refusal",
                                 "page_general",
                                 "about",
                                 "question_load_defaults",
                                 "wait",
                                 "defaults_loaded",
                                 "lan_exit",
                                 "inbound",
                                 "page_line_configuration_pppoe",
                                 "multiple_pvc",
                                 "multiple_pvc_1024x600",
                                 "multiple_pvc_limit",
                                 "question_discard_pvcs",
                                 "menu",
                                 "question_discard",
                                 "preview_restore",
                                 "preview_line_apply",
                                 "preview_route_add",
                                 "box_no_answer",
                                 "page_line_configuration_failed_read",
                                 "page_dsl_monitoring_refreshing",
                                 "box_router_gone",
                                 "page_dsl_monitoring_router_gone",
                                 "question_close_anyway"};
// The small screen the Multiple PVC dialog is shown on.
constexpr QSize kSmallScreen(1024, 600);

}  // namespace

QImage Framed(QWidget& window) {
  const QImage body = window.grab().toImage();
  // A window without a title bar (the Wait window) draws its own border.
  if (window.windowFlags() & Qt::FramelessWindowHint) return body;
  const int title = 28;
  QImage out(body.width() + 2, body.height() + title + 1, QImage::Format_ARGB32);
  out.fill(QColor(0x8a, 0x96, 0xa8));
  QPainter p(&out);
  QLinearGradient bar(0, 1, 0, title);
  bar.setColorAt(0, QColor(0xe8, 0xee, 0xf5));
  bar.setColorAt(1, QColor(0xcf, 0xd9, 0xe6));
  p.fillRect(1, 1, out.width() - 2, title - 1, bar);
  p.drawPixmap(8, 6, ArtworkPixmap("icon", {16, 16}));
  QFont font = window.font();
  font.setBold(true);
  p.setFont(font);
  p.setPen(QColor(0x1c, 0x24, 0x33));
  p.drawText(QRect(30, 1, out.width() - 70, title - 1), Qt::AlignVCenter | Qt::AlignLeft,
             window.windowTitle());
  if (window.windowFlags() & Qt::WindowCloseButtonHint) {
    p.setPen(QPen(QColor(0x3a, 0x44, 0x55), 1.6));
    const int x = out.width() - 22, y = title / 2;
    p.drawLine(x - 5, y - 5, x + 5, y + 5);
    p.drawLine(x - 5, y + 5, x + 5, y - 5);
  }
  p.drawImage(1, title, body);
  return out;
}

QString FileName(const std::string& caption) {
  QString name;
  for (QChar c : QString::fromStdString(caption).toLower()) {
    if (c.isLetterOrNumber())
      name += c;
    else if (!name.endsWith('_'))
      name += '_';
  }
  return name;
}

void DrawPointer(QImage& image, QPoint tip) {
  const QCursor* override = QGuiApplication::overrideCursor();
  const bool busy = override && override->shape() == Qt::WaitCursor;
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.translate(tip);
  const QPointF arrow[] = {{0, 0}, {0, 17}, {4, 13}, {7.5, 20}, {10, 19}, {6.5, 12}, {12, 12}};
  p.setPen(QPen(Qt::white, 1.4));
  p.setBrush(Qt::black);
  p.drawPolygon(arrow, 7);
  if (busy) {
    p.setPen(QPen(QColor(0x20, 0x60, 0xc0), 2.5));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(12, 14, 12, 12), 0, 270 * 16);
  }
}

void Click(QtDesktop& desktop, Dialog& dialog, const char* id) {
  FormWindow* window = desktop.WindowOf(dialog);
  auto* button = window ? qobject_cast<QAbstractButton*>(window->renderer().WidgetOf(id)) : nullptr;
  if (button) {
    button->click();
  } else {
    desktop.gate().Run([&dialog] { dialog.Close(kCancel); });
  }
}

void Tour::OnShown(const QtDesktop::Shown& shown) {
  using Kind = QtDesktop::WindowKind;
  switch (shown.kind) {
    case Kind::kModal:
      Modal(*shown.dialog, *shown.window);
      break;
    case Kind::kSheet:
      Later([this, sheet = shown.sheet] { WalkPages(*sheet); });
      break;
    case Kind::kChart:
      Chart(*shown.window);
      break;
    case Kind::kQuestion: {
      // Discarding the PVC table and the router's unsaved changes are
      // refused (the tour's router keeps its set-up), and closing
      // unsaved; the retrain and the defaults go ahead.
      const QString text = qobject_cast<QMessageBox*>(shown.window)->text();
      if (text == QString::fromLatin1(GeneralPage::kNotSavedQuestion)) {
        Box(*shown.window, "question_close_anyway", QMessageBox::No);
      } else if (text == QString::fromLatin1(MultiPvcDialog::kDiscardQuestion)) {
        Box(*shown.window, "question_discard_pvcs", QMessageBox::No);
      } else if (text == QString::fromStdString(KeepNumbersWithUnits(kDiscardQuestion))) {
        Box(*shown.window, "question_discard", QMessageBox::No);
      } else if (text.startsWith(QStringLiteral("The router will save its configuration"))) {
        Box(*shown.window, "question_retrain", QMessageBox::Yes);
      } else {
        Box(*shown.window, "question_load_defaults", QMessageBox::Yes);
      }
      break;
    }
    case Kind::kMessage:
      Box(*shown.window, "", QMessageBox::Ok);
      break;
    case Kind::kRepainted:
      Repainted(*shown.dialog, *shown.window);
      break;
    case Kind::kCommands:
      Commands(*shown.window);
      break;
    case Kind::kModeless:
      break;
    case Kind::kFileDialog: {
      // The tour saves no snapshot; it opens the one it wrote.
      auto* dialog = static_cast<QFileDialog*>(shown.window);
      const QString file = restoreFile_;
      QTimer::singleShot(0, dialog, [dialog, file] {
        if (file.isEmpty()) {
          dialog->reject();
        } else {
          dialog->selectFile(file);
          static_cast<QDialog*>(dialog)->accept();
        }
      });
      break;
    }
  }
}

void Tour::Commands(QWidget& window) {
  auto* dialog = static_cast<CommandsDialog*>(&window);
  const QString shot = previewShot_.isEmpty() ? QStringLiteral("preview") : previewShot_;
  Later([this, dialog, shot] {
    Save(*dialog, shot);
    dialog->cancelButton()->click();
  });
}

void Tour::TriggerMenu(const char* text) {
  for (QAction* action : desktop_.sheetWindow()->menu()->actions()) {
    if (action->text() == text) action->trigger();
  }
}

void Tour::MenuShot() {
  QMenu* menu = desktop_.sheetWindow()->menu();
  menu->popup(desktop_.sheetWindow()->mapToGlobal(QPoint(10, 10)));
  Later([this, menu] {
    Save(*menu, "menu");
    menu->hide();
  });
}

void Tour::Extras() {
  LanChangeNotice lanExit(desktop_);
  desktop_.RunModal(lanExit);
  for (const std::string& name : FormTemplateNames()) {
    Dialog dialog(desktop_, Form::Load(name));
    formShot_ = "forms/" + QString::fromStdString(name);
    desktop_.RunModal(dialog);
  }
}

int Tour::Finish() const {
  int missing = 0;
  for (const char* name : kExpected) {
    if (!saved_.count(name)) {
      std::cerr << "quorvik: screenshot tour: no " << name << ".png\n";
      ++missing;
    }
  }
  return missing == 0 && !unexpected_ ? 0 : 1;
}

void Tour::SaveImage(const QImage& image, const QString& name) {
  const QString path = dir_.filePath(name + QStringLiteral(".png"));
  if (!image.save(path)) {
    std::cerr << "quorvik: cannot write " << path.toStdString() << '\n';
    unexpected_ = true;
  }
  saved_.insert(name.toStdString());
  std::cout << path.toStdString() << '\n';
}

void Tour::Modal(Dialog& dialog, QWidget& window) {
  const std::string& name = dialog.form().name();
  if (!formShot_.isEmpty()) {
    Save(window, formShot_);
    formShot_.clear();
    desktop_.gate().Run([&dialog] { dialog.Close(kCancel); });
    return;
  }
  if (name == "LoginDialog") {
    Save(window, "login");
    Later([this, &dialog] { Login(dialog); });
  } else if (name == "PossibleErrorsDialog") {
    // Shown again by the save on close with the router gone.
    if (!saved_.count("possible_errors")) Save(window, "possible_errors");
    Later([this, &dialog] { Click(desktop_, dialog, "ok"); });
  } else if (name == "AboutBox") {
    Save(window, "about");
    Later([this, &dialog] { Click(desktop_, dialog, "ok"); });
  } else if (name == "InboundDialog") {
    Save(window, "inbound");
    Later([this, &dialog] { Click(desktop_, dialog, "exit"); });
  } else if (name == "MultiPvcDialog") {
    // The router's eight PVCs, on a small screen over the sheet; then a
    // ninth that the table refuses (the form keeps it), a Remove, and
    // Escape, which asks before the change is discarded.
    Save(window, "multiple_pvc");
    SaveOnSmallScreen(window, "multiple_pvc_1024x600");
    Later([this, &dialog, &window] {
      Click(desktop_, dialog, "routed");
      dialog.form()["vpi"].text = "9";
      dialog.form()["vci"].text = "99";
      desktop_.SyncAll();
      Click(desktop_, dialog, "add");
      dialog.form()["pvcs"].selected = {0};
      desktop_.SyncAll();
      Click(desktop_, dialog, "remove");
      QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(&window, &escape);
      Click(desktop_, dialog, "close");
    });
  } else if (name == "LanChangeNotice") {
    Save(window, "lan_exit");
    Later([this, &dialog] { Click(desktop_, dialog, "ok"); });
  } else {
    std::cerr << "quorvik: screenshot tour: unexpected dialog " << name << '\n';
    unexpected_ = true;
    Save(window, "unexpected_" + FileName(name));
    Later([this, &dialog] { desktop_.gate().Run([&dialog] { dialog.Close(kCancel); }); });
  }
}

void Tour::Login(Dialog& dialog) {
  dialog.form()["password"].text = kPassword;
  desktop_.SyncAll();
  network_.refuseConnections = true;
  Click(desktop_, dialog, "ok");
  network_.refuseConnections = false;
  dialog.form()["password"].text = "wrong";
  desktop_.SyncAll();
  Click(desktop_, dialog, "ok");
  if (FormWindow* window = desktop_.WindowOf(dialog)) Save(*window, "login_after_refusal");
  dialog.form()["password"].text = kPassword;
  desktop_.SyncAll();
  if (!dialog.ended()) Click(desktop_, dialog, "ok");
}

void Tour::SaveOnSmallScreen(QWidget& window, const QString& name) {
  QImage screen(kSmallScreen, QImage::Format_ARGB32);
  screen.fill(QColor(0x3b, 0x4a, 0x5e));
  QPainter p(&screen);
  const QRect area(QPoint(), kSmallScreen);
  QRect under;
  if (SheetWindow* sheet = desktop_.sheetWindow()) {
    const QImage picture = Framed(*sheet);
    under = PlaceFrame(picture.size(), QRect(), area);
    p.drawImage(under.topLeft(), picture);
  }
  const QImage picture = Framed(window);
  p.drawImage(PlaceFrame(picture.size(), under, area).topLeft(), picture);
  p.end();
  SaveImage(screen, name);
}

void Tour::Box(QWidget& window, const char* name, QMessageBox::StandardButton press) {
  auto* box = qobject_cast<QMessageBox*>(&window);
  QString shot = name;
  if (shot.isEmpty()) {
    if (box->windowTitle() == "Config Success") {
      shot = "defaults_loaded";
    } else if (box->windowTitle() == "Limit") {
      shot = "multiple_pvc_limit";
    } else if (box->text() ==
               QStringLiteral("Unable to receive message from modem for login via Telnet")) {
      shot = "box_with_explanation";
    } else if (box->text() == QString::fromLatin1(kRouterGoneText)) {
      shot = "box_router_gone";
    } else if (box->windowTitle() == "Error" && box->text() == "bridge device\n") {
      shot = "box_no_answer";
    } else {
      std::cerr << "quorvik: screenshot tour: message \"" << box->text().toStdString() << "\"\n";
      unexpected_ = true;
      shot = "unexpected_" + FileName(box->windowTitle().toStdString());
    }
  }
  // Once it is on the screen: a box settles its size as it is shown.
  Later([this, box, shot, press] {
    Save(*box, shot);
    box->button(press)->click();
  });
}

void Tour::Repainted(Dialog& dialog, QWidget& window) {
  const Control* bar = dialog.form().Find("progress");
  if (dialog.form().name() == "WaitWindow" && bar && bar->pos >= 100 && !saved_.count("wait")) {
    Save(window, "wait");
  }
}

}  // namespace quorvik::shots
