#include "frontends/qt/screenshots.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QCursor>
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

#include "app/cgeneral.h"
#include "app/console_app.h"
#include "app/discard_changes.h"
#include "dialogs/clanexitdlg.h"
#include "dialogs/page_list_read.h"
#include "frontends/qt/artwork.h"
#include "frontends/qt/chart_window.h"
#include "frontends/qt/commands_dialog.h"
#include "frontends/qt/form_renderer.h"
#include "frontends/qt/form_window.h"
#include "frontends/qt/qt_desktop.h"
#include "frontends/qt/sheet_window.h"
#include "frontends/qt/window_placement.h"
#include "line/cline.h"
#include "monitor/cmonitor.h"
#include "multipvc/cmultipvc.h"
#include "platform/clock.h"
#include "platform/settings_store.h"
#include "sim/router_setups.h"
#include "sim/sim_network.h"
#include "sim/sim_router.h"
#include "ui/dialog.h"

namespace quorvik {
namespace {

constexpr char kPassword[] = "admin";
// About a minute of the line: the chart as it reads early on.
constexpr int kHistorySamples = 20;
constexpr int kWatchdogMs = 180'000;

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

// The window's picture under a plain title bar: icon, caption and, when the
// window has one, the close button. (A person's window manager draws its
// own, so the pictures look alike on every machine.)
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

// The mouse pointer as the window shows it at this moment, drawn with its
// tip at `tip` (an offscreen picture has none of its own): the arrow, or,
// while the console waits for the router, the arrow with the busy mark.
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
    desktop.gate().Run([&dialog] { dialog.EndDialog(kIdCancel); });
  }
}

class Tour {
 public:
  Tour(QtDesktop& desktop, const QDir& dir, sim::SimRouter& router, sim::SimNetwork& network,
       HookedClock& waits)
      : desktop_(desktop), dir_(dir), router_(router), network_(network), waits_(waits) {}

  void OnShown(const QtDesktop::Shown& shown) {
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
        if (text == QString::fromLatin1(CGENERAL::kNotSavedQuestion)) {
          Box(*shown.window, "question_close_anyway", QMessageBox::No);
        } else if (text == QString::fromLatin1(CMULTIPVC::kDiscardQuestion)) {
          Box(*shown.window, "question_discard_pvcs", QMessageBox::No);
        } else if (text == QString::fromLatin1(kDiscardQuestion)) {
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

  // A change's preview, shot under the name the tour gave it, then
  // cancelled: the tour only looks.
  void Commands(QWidget& window) {
    auto* dialog = static_cast<CommandsDialog*>(&window);
    const QString shot = previewShot_.isEmpty() ? QStringLiteral("preview") : previewShot_;
    Later([this, dialog, shot] {
      Save(*dialog, shot);
      dialog->cancelButton()->click();
    });
  }

  void TriggerMenu(const char* text) {
    for (QAction* action : desktop_.sheetWindow()->menu()->actions()) {
      if (action->text() == text) action->trigger();
    }
  }

  // The Menu open, its preview entry checked.
  void MenuShot() {
    QMenu* menu = desktop_.sheetWindow()->menu();
    menu->popup(desktop_.sheetWindow()->mapToGlobal(QPoint(10, 10)));
    Later([this, menu] {
      Save(*menu, "menu");
      menu->hide();
    });
  }

  // The LAN exit notice and the bare templates, outside the app's run.
  void Extras() {
    CLANEXITDLG lanExit(desktop_);
    desktop_.RunModal(lanExit);
    for (const std::string& name : FormTemplateNames()) {
      Dialog dialog(desktop_, Form::Load(name));
      formShot_ = "forms/" + QString::fromStdString(name);
      desktop_.RunModal(dialog);
    }
  }

  int Finish() const {
    int missing = 0;
    for (const char* name : kExpected) {
      if (!saved_.count(name)) {
        std::cerr << "quorvik: screenshot tour: no " << name << ".png\n";
        ++missing;
      }
    }
    return missing == 0 && !unexpected_ ? 0 : 1;
  }

 private:
  void Later(std::function<void()> step, int ms = 0) { QTimer::singleShot(ms, &context_, step); }

  void Save(QWidget& window, const QString& name) { SaveImage(Framed(window), name); }

  void SaveImage(const QImage& image, const QString& name) {
    const QString path = dir_.filePath(name + QStringLiteral(".png"));
    if (!image.save(path)) {
      std::cerr << "quorvik: cannot write " << path.toStdString() << '\n';
      unexpected_ = true;
    }
    saved_.insert(name.toStdString());
    std::cout << path.toStdString() << '\n';
  }

  void Modal(Dialog& dialog, QWidget& window) {
    const std::string& name = dialog.form().name();
    if (!formShot_.isEmpty()) {
      Save(window, formShot_);
      formShot_.clear();
      desktop_.gate().Run([&dialog] { dialog.EndDialog(kIdCancel); });
      return;
    }
    if (name == "CLOGIN") {
      Save(window, "login");
      Later([this, &dialog] { Login(dialog); });
    } else if (name == "CERRORSDLG") {
      // Shown again by the save on close with the router gone.
      if (!saved_.count("possible_errors")) Save(window, "possible_errors");
      Later([this, &dialog] { Click(desktop_, dialog, "ok"); });
    } else if (name == "CABOUTDLG") {
      Save(window, "about");
      Later([this, &dialog] { Click(desktop_, dialog, "ok"); });
    } else if (name == "CINBOUND") {
      Save(window, "inbound");
      Later([this, &dialog] { Click(desktop_, dialog, "exit"); });
    } else if (name == "CMULTIPVC") {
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
    } else if (name == "CLANEXITDLG") {
      Save(window, "lan_exit");
      Later([this, &dialog] { Click(desktop_, dialog, "ok"); });
    } else {
      std::cerr << "quorvik: screenshot tour: unexpected dialog " << name << '\n';
      unexpected_ = true;
      Save(window, "unexpected_" + FileName(name));
      Later([this, &dialog] { desktop_.gate().Run([&dialog] { dialog.EndDialog(kIdCancel); }); });
    }
  }

  // First with the router refusing (the Possible Errors notice), then with
  // a wrong password (a box with its explanation; the password is left
  // selected for typing again), then for real.
  void Login(Dialog& dialog) {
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

  // The window over the sheet as PlaceOnScreen puts them on a small screen.
  void SaveOnSmallScreen(QWidget& window, const QString& name) {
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

  void Box(QWidget& window, const char* name, QMessageBox::StandardButton press) {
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

  void Repainted(Dialog& dialog, QWidget& window) {
    const Control* bar = dialog.form().Find("progress");
    if (dialog.form().name() == "CWAITDLG" && bar && bar->pos >= 100 && !saved_.count("wait")) {
      Save(window, "wait");
    }
  }

  void WalkPages(Sheet& sheet) {
    SheetWindow& window = *desktop_.sheetWindow();
    Save(window, "page_" + FileName(sheet.pages()[0]->form().caption()));
    NextPage(sheet, 1);
  }

  void NextPage(Sheet& sheet, int index) {
    SheetWindow& window = *desktop_.sheetWindow();
    if (index >= int(sheet.pages().size())) {
      Resized(sheet);
      return;
    }
    Page* page = sheet.pages()[index];
    if (dynamic_cast<CLINE*>(page) && !page->shown()) {
      // What a page looks like while its first read runs: its tab chosen,
      // its controls disabled and empty, the sheet's status saying why.
      // (The tour's router answers at once, so the moment is staged, not
      // waited for.)
      {
        const QSignalBlocker quiet(window.tabs());
        window.tabs()->setCurrentIndex(index);
      }
      std::vector<bool> enabled;
      for (Control& c : page->form().controls()) {
        enabled.push_back(c.enabled);
        c.enabled = false;
      }
      window.page(index).Sync();
      window.status()->setText(QString::fromLatin1(SheetWindow::kReadingText));
      Save(window, "page_loading");
      window.status()->clear();
      for (std::size_t i = 0; i < enabled.size(); ++i)
        page->form().controls()[i].enabled = enabled[i];
      window.page(index).Sync();
      const QSignalBlocker quiet(window.tabs());
      window.tabs()->setCurrentIndex(sheet.activeIndex());
    }
    const bool firstLineRead = dynamic_cast<CLINE*>(page) && !page->shown();
    // The Line page's first read meets a router that stops answering after
    // its first listing: one box, the page disabled with "Read again".
    if (firstLineRead) RouterGone(true);
    window.tabs()->setCurrentIndex(index);
    if (firstLineRead) {
      Save(window, "page_" + FileName(page->form().caption()) + "_failed_read");
      RouterGone(false);
      ClickButton(index, "readAgain");
    }
    if (auto* monitor = dynamic_cast<CMONITOR*>(page)) {
      WaitForHistory(sheet, index, *monitor);
      return;
    }
    if (dynamic_cast<CLINE*>(page)) {
      Later([this, &sheet, index] { LinePage(sheet, index, 0); }, 300);
      return;
    }
    Later(
        [this, &sheet, index, page] {
          Save(*desktop_.sheetWindow(), "page_" + FileName(page->form().caption()));
          if (page->form().name() == "CROUTE") RouteAddPreview(*page, index);
          NextPage(sheet, index + 1);
        },
        300);
  }

  // A route typed in and Add pressed: its one line in the preview.
  void RouteAddPreview(Page& page, int index) {
    Form& form = page.form();
    form["label"].text = "office";
    form["destination"].boxes = {"10", "2", "0", "0"};
    form["nextHop"].boxes = {"192", "168", "1", "253"};
    form["netmask"].boxes = {"255", "255", "0", "0"};
    desktop_.sheetWindow()->page(index).Sync();
    previewShot_ = "preview_route_add";
    ClickButton(index, "add");
    // The rest of the tour sends as it did.
    TriggerMenu("&Preview Commands Before Sending");
    previewShot_.clear();
  }

  // The sheet made larger: the Route Table's list takes the room.
  void Resized(Sheet& sheet) {
    SheetWindow& window = *desktop_.sheetWindow();
    for (int i = 0; i < int(sheet.pages().size()); ++i) {
      if (sheet.pages()[i]->form().name() == "CROUTE") window.tabs()->setCurrentIndex(i);
    }
    const QSize before = window.size();
    window.resize(before + QSize(240, 160));
    Later(
        [this, &sheet, before] {
          SheetWindow& w = *desktop_.sheetWindow();
          Save(w, "page_route_table_resized");
          w.resize(before);
          w.tabs()->setCurrentIndex(0);
          Later([this, &sheet] {
            CloseWithTheRouterGone(sheet);
            Menu(sheet);
          });
        },
        200);
  }

  // The Line Configuration page as read, then in each encapsulation, then
  // its Inbound dialog.
  void LinePage(Sheet& sheet, int index, int protocol) {
    static const char* const kProtocols[][2] = {
        {"protoBridged", "bridged"}, {"protoRouted", "routed"},
        {"protoIpoa", "ipoa"},       {"protoPppoa", "pppoa"},
        {"protoPppoe", "pppoe"},     {"protoTransparent", "transparent_bridge"}};
    Page& page = *sheet.pages()[index];
    const QString base = "page_" + FileName(page.form().caption());
    if (protocol == 0) Save(*desktop_.sheetWindow(), base);
    if (protocol < 6) {
      ClickButton(index, kProtocols[protocol][0]);
      Later(
          [this, &sheet, index, protocol, base] {
            Save(*desktop_.sheetWindow(), base + "_" + kProtocols[protocol][1]);
            LinePage(sheet, index, protocol + 1);
          },
          100);
      return;
    }
    ClickButton(index, "protoPppoe");
    if (!page.form()["enableNat"].checked) ClickButton(index, "enableNat");
    // With the preview on, an Apply shows its commands first.
    TriggerMenu("&Preview Commands Before Sending");
    MenuShot();
    Later([this, &sheet, index] {
      previewShot_ = "preview_line_apply";
      ClickButton(index, "apply");
      ClickButton(index, "inbound");
      ClickButton(index, "multiPvc");
      NextPage(sheet, index + 1);
    }, 200);
  }

  // The monitoring page refreshes every three seconds: a few refreshes give
  // the history chart something to draw.
  void WaitForHistory(Sheet& sheet, int index, CMONITOR& monitor) {
    if (int(monitor.history().samples().size()) < kHistorySamples) {
      Later([this, &sheet, index, &monitor] { WaitForHistory(sheet, index, monitor); }, 250);
      return;
    }
    Save(*desktop_.sheetWindow(), "page_" + FileName(monitor.form().caption()));
    // "Reconnect" retrains the line: the page shows it Idle for a few
    // refreshes, then Alive again, and the chart shows the gap.
    ClickButton(index, "reconnect");
    WaitForLink(sheet, index, monitor, "Idle");
  }

  void WaitForLink(Sheet& sheet, int index, CMONITOR& monitor, const std::string& state) {
    if (monitor.form()["linkStatus"].text != state) {
      Later([this, &sheet, index, &monitor, state] { WaitForLink(sheet, index, monitor, state); },
            250);
      return;
    }
    if (state == "Idle") {
      Save(*desktop_.sheetWindow(), "page_" + FileName(monitor.form().caption()) + "_idle");
      WaitForLink(sheet, index, monitor, "Alive");
      return;
    }
    RefreshShots(sheet, index, monitor);
  }

  // A timer refresh in progress (the window takes input; the pointer is
  // the normal one), then one that finds the router gone, and "Read again"
  // once it is back.
  void RefreshShots(Sheet& sheet, int index, CMONITOR& monitor) {
    SheetWindow& window = *desktop_.sheetWindow();
    QWidget* history = window.page(index).WidgetOf("history");
    waits_.SetWaitHook(&desktop_.waitHook());
    Later([this, history] {
      SheetWindow& w = *desktop_.sheetWindow();
      QImage shot = Framed(w);
      const QPoint at = history->mapTo(&w, history->rect().center());
      DrawPointer(shot, at + QPoint(1, 28));
      SaveImage(shot, "page_dsl_monitoring_refreshing");
    });
    desktop_.FireTimerNow(monitor);
    waits_.SetWaitHook(nullptr);

    RouterGone(true);
    desktop_.FireTimerNow(monitor);
    Save(window, "page_" + FileName(monitor.form().caption()) + "_router_gone");
    RouterGone(false);
    ClickButton(index, "readAgain");
    ClickButton(index, "history");
    NextPage(sheet, index + 1);
  }

  // The router stops answering after its next command line, and takes no
  // login; or it is back.
  void RouterGone(bool gone) {
    sim::SimOptions& options = router_.options();
    if (gone) {
      options.faults.insert(sim::Fault::kDropAfterLines);
      options.dropAfterLines = 0;
    } else {
      options.faults.erase(sim::Fault::kDropAfterLines);
    }
    network_.refuseConnections = gone;
  }

  void ClickButton(int index, const char* id) {
    if (auto* button =
            qobject_cast<QAbstractButton*>(desktop_.sheetWindow()->page(index).WidgetOf(id))) {
      button->click();
    }
  }

  void Chart(QWidget& window) {
    auto* chart = static_cast<ChartWindow*>(&window);
    Save(window, "chart");
    chart->hide();
  }

  // The changes made (the DSL page's retrain) cannot be saved: Close asks,
  // and No keeps the sheet open. With the router back, a page that logs in
  // afresh (the Route Table) brings the connection back for the menu.
  void CloseWithTheRouterGone(Sheet& sheet) {
    SheetWindow& window = *desktop_.sheetWindow();
    RouterGone(true);
    window.okButton()->click();
    RouterGone(false);
    for (int i = 0; i < int(sheet.pages().size()); ++i) {
      if (sheet.pages()[i]->form().name() == "CROUTE") window.tabs()->setCurrentIndex(i);
    }
    window.tabs()->setCurrentIndex(0);
  }

  // The menu as it drops from its button, then its entries: the About box,
  // the discard question (answered No), and last the factory-default run,
  // which ends the sheet.
  void Menu(Sheet& sheet) {
    (void)sheet;
    SheetWindow& window = *desktop_.sheetWindow();
    QMenu* menu = window.menu();
    menu->popup(window.menuButton()->mapToGlobal(QPoint(0, window.menuButton()->height())));
    Later(
        [this, menu] {
          SaveImage(menu->grab().toImage(), "menu");
          menu->hide();
          const QList<QAction*> actions = menu->actions();
          auto trigger = [actions](const char* text) {
            for (QAction* action : actions) {
              if (action->text() == text) action->trigger();
            }
          };
          trigger("&About...");
          trigger("Discard Unsaved Changes...");
          RestoreSnapshot(trigger);
          Later([trigger] { trigger("&LoadDefaultConfiguration"); });
        },
        100);
  }

  // A snapshot that holds only a Route Table with one route: the restore's
  // preview lists the lines that would make the router's table that one.
  template <class Trigger>
  void RestoreSnapshot(const Trigger& trigger) {
    restoreFile_ = scratch_.filePath(QStringLiteral("router-snapshot.txt"));
    QFile file(restoreFile_);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write("[Route Table]\nLabel | Dest IP | Next Hop | Mask = lab | 10.2.0.0 | "
                   "192.168.1.253 | ff:ff:ff:0\n") < 0) {
      std::cerr << "quorvik: cannot write the tour's snapshot\n";
      unexpected_ = true;
      return;
    }
    file.close();
    previewShot_ = "preview_restore";
    trigger("Restore Snapshot...");
    previewShot_.clear();
    restoreFile_.clear();
  }

  QTemporaryDir scratch_;
  QString restoreFile_;
  QString previewShot_;
  QtDesktop& desktop_;
  QDir dir_;
  sim::SimRouter& router_;
  sim::SimNetwork& network_;
  HookedClock& waits_;
  QObject context_;
  QString formShot_;
  std::set<std::string> saved_;
  bool unexpected_ = false;
};

// The offscreen platform remarks on every fixed-size window; nobody needs
// to read that during the tour.
void QuietOffscreenRemarks(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (text.startsWith(QStringLiteral("This plugin does not support"))) return;
  std::cerr << qFormatLogMessage(type, context, text).toStdString() << '\n';
}

}  // namespace

int RunScreenshotTour(const std::string& dirName) {
  qInstallMessageHandler(QuietOffscreenRemarks);
  QDir dir(QString::fromStdString(dirName));
  if (!dir.mkpath(QStringLiteral("forms"))) {
    std::cerr << "quorvik: cannot make " << dirName << "/forms\n";
    return 1;
  }
  QTemporaryDir work;
  const QString defaults = work.filePath(QStringLiteral("default.dat"));
  QFile file(defaults);
  if (!work.isValid() || !file.open(QIODevice::WriteOnly) ||
      file.write("bsp multi\nversion\n") < 0) {
    std::cerr << "quorvik: cannot write the tour's default.dat\n";
    return 1;
  }
  file.close();

  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [] {
    std::cerr << "quorvik: screenshot tour stuck; giving up\n";
    std::exit(1);
  });
  watchdog.start(kWatchdogMs);

  VirtualClock clock;
  sim::SimOptions options;
  options.password = kPassword;
  // A router in use: eight PVCs, a DHCP server, a static route, two
  // communities.
  sim::RouterState state = sim::MultiplePvcRouterState();
  const sim::RouterState demo = sim::DemoRouterState();
  state.dhcp = demo.dhcp;
  state.snmp = demo.snmp;
  state.routes.insert(state.routes.end(), demo.routes.begin(), demo.routes.end());
  state.nat.inbound = {{"ppp_device", "80", "tcp", "192.168.1.10"}};
  sim::SimRouter router(options, clock, state);
  sim::SimNetwork network(router, clock);
  MemorySettingsStore settings;
  QtDesktop desktop;
  // The channel's waits run the window's wait hook only while the tour
  // stages a refresh in progress.
  HookedClock waits(clock);
  Tour tour(desktop, dir, router, network, waits);
  desktop.SetShownObserver([&tour](const QtDesktop::Shown& shown) { tour.OnShown(shown); });
  {
    AppServices services{network,
                         waits,
                         settings,
                         nullptr,
                         defaults.toStdString(),
                         std::string("Demo router password: ") + kPassword};
    services.waitHook = &desktop.waitHook();
    CRouterConsoleApp app(desktop, std::move(services));
    app.Run();
  }
  tour.Extras();
  return tour.Finish();
}

}  // namespace quorvik
