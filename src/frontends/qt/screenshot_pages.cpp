// The screenshot tour through the pages of the sheet: each page with live
// values, its refreshes and previews, the chart, and the close with the
// router gone (screenshot_tour.h).
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QFile>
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
#include "frontends/qt/chart_window.h"
#include "frontends/qt/commands_dialog.h"
#include "frontends/qt/form_renderer.h"
#include "frontends/qt/form_window.h"
#include "frontends/qt/qt_desktop.h"
#include "frontends/qt/screenshot_tour.h"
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

// About a minute of the line: the chart as it reads early on.
constexpr int kHistorySamples = 20;

}  // namespace

void Tour::WalkPages(Sheet& sheet) {
  SheetWindow& window = *desktop_.sheetWindow();
  Save(window, "page_" + FileName(sheet.pages()[0]->form().caption()));
  NextPage(sheet, 1);
}

void Tour::NextPage(Sheet& sheet, int index) {
  SheetWindow& window = *desktop_.sheetWindow();
  if (index >= int(sheet.pages().size())) {
    Resized(sheet);
    return;
  }
  Page* page = sheet.pages()[index];
  if (dynamic_cast<LinePage*>(page) && !page->opened()) {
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
  const bool firstLineRead = dynamic_cast<LinePage*>(page) && !page->opened();
  // The Line page's first read meets a router that stops answering after
  // its first listing: one box, the page disabled with "Read again".
  if (firstLineRead) RouterGone(true);
  window.tabs()->setCurrentIndex(index);
  if (firstLineRead) {
    Save(window, "page_" + FileName(page->form().caption()) + "_failed_read");
    RouterGone(false);
    ClickButton(index, "readAgain");
  }
  if (auto* monitor = dynamic_cast<MonitorPage*>(page)) {
    WaitForHistory(sheet, index, *monitor);
    return;
  }
  if (dynamic_cast<LinePage*>(page)) {
    Later([this, &sheet, index] { LinePageRig(sheet, index, 0); }, 300);
    return;
  }
  Later(
      [this, &sheet, index, page] {
        Save(*desktop_.sheetWindow(), "page_" + FileName(page->form().caption()));
        if (page->form().name() == "RoutePage") RouteAddPreview(*page, index);
        NextPage(sheet, index + 1);
      },
      300);
}

void Tour::RouteAddPreview(Page& page, int index) {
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

void Tour::Resized(Sheet& sheet) {
  SheetWindow& window = *desktop_.sheetWindow();
  for (int i = 0; i < int(sheet.pages().size()); ++i) {
    if (sheet.pages()[i]->form().name() == "RoutePage") window.tabs()->setCurrentIndex(i);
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

void Tour::LinePageRig(Sheet& sheet, int index, int protocol) {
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
          LinePageRig(sheet, index, protocol + 1);
        },
        100);
    return;
  }
  ClickButton(index, "protoPppoe");
  if (!page.form()["enableNat"].checked) ClickButton(index, "enableNat");
  // With the preview on, an Apply shows its commands first.
  TriggerMenu("&Preview Commands Before Sending");
  MenuShot();
  Later(
      [this, &sheet, index] {
        previewShot_ = "preview_line_apply";
        ClickButton(index, "apply");
        ClickButton(index, "inbound");
        ClickButton(index, "multiPvc");
        NextPage(sheet, index + 1);
      },
      200);
}

void Tour::WaitForHistory(Sheet& sheet, int index, MonitorPage& monitor) {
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

void Tour::WaitForLink(Sheet& sheet, int index, MonitorPage& monitor, const std::string& state) {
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

void Tour::RefreshShots(Sheet& sheet, int index, MonitorPage& monitor) {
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

void Tour::RouterGone(bool gone) {
  sim::SimOptions& options = router_.options();
  if (gone) {
    options.faults.insert(sim::Fault::kDropAfterLines);
    options.dropAfterLines = 0;
  } else {
    options.faults.erase(sim::Fault::kDropAfterLines);
  }
  network_.refuseConnections = gone;
}

void Tour::ClickButton(int index, const char* id) {
  if (auto* button =
          qobject_cast<QAbstractButton*>(desktop_.sheetWindow()->page(index).WidgetOf(id))) {
    button->click();
  }
}

void Tour::Chart(QWidget& window) {
  auto* chart = static_cast<ChartWindow*>(&window);
  Save(window, "chart");
  chart->hide();
}

void Tour::CloseWithTheRouterGone(Sheet& sheet) {
  SheetWindow& window = *desktop_.sheetWindow();
  RouterGone(true);
  window.okButton()->click();
  RouterGone(false);
  for (int i = 0; i < int(sheet.pages().size()); ++i) {
    if (sheet.pages()[i]->form().name() == "RoutePage") window.tabs()->setCurrentIndex(i);
  }
  window.tabs()->setCurrentIndex(0);
}

void Tour::Menu(Sheet& sheet) {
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
        RestoreSnapshot([&trigger] { trigger("Restore Snapshot..."); });
        Later([trigger] { trigger("&LoadDefaultConfiguration"); });
      },
      100);
}

void Tour::RestoreSnapshot(const std::function<void()>& open) {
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
  open();
  previewShot_.clear();
  restoreFile_.clear();
}

}  // namespace quorvik::shots
