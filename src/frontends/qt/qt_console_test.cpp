// The whole console in the Qt window, against the simulated router on a
// virtual clock: typing the password in the Log In dialog logs in, the
// monitoring page shows what the router reports, Close ends the run without
// a save when nothing was changed, and the sheet's own menu reaches the
// About box and the factory-default run, which ends the sheet from inside
// its nested message boxes, the snapshot's file dialog and the discard
// question.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/console_app.h"
#include "app/console_sheet.h"
#include "app/discard_changes.h"
#include "channel/command_channel.h"
#include "frontends/qt/box_explanation.h"
#include "frontends/qt/commands_dialog.h"
#include "frontends/qt/form_renderer.h"
#include "frontends/qt/form_window.h"
#include "frontends/qt/qt_desktop.h"
#include "frontends/qt/sheet_window.h"
#include "platform/clock.h"
#include "platform/settings_store.h"
#include "sim/sim_network.h"
#include "sim/sim_router.h"
#include "ui/dialog.h"

namespace quorvik {
namespace {

// The simulated router (password "s3cret") in process, and the Qt desktop.
class QtConsoleTest : public ::testing::Test {
 protected:
  static sim::SimOptions RouterOptions() {
    sim::SimOptions options;
    options.password = "s3cret";
    return options;
  }

  VirtualClock clock;
  sim::SimRouter router{RouterOptions(), clock};
  sim::SimNetwork network{router, clock};
  MemorySettingsStore settings;
  QtDesktop desktop;
};

TEST_F(QtConsoleTest, LogInMonitorAndClose) {
  std::string linkStatus, downRate, hint;
  bool loggedInAfterTyping = false;
  desktop.SetShownObserver([&](const QtDesktop::Shown& shown) {
    if (shown.kind == QtDesktop::WindowKind::kModal &&
        shown.dialog->form().name() == "LoginDialog") {
      auto* window = static_cast<FormWindow*>(shown.window);
      QTimer::singleShot(0, window, [&, window] {
        const FormRenderer& r = window->renderer();
        hint = static_cast<QLabel*>(r.WidgetOf("hint"))->text().toStdString();
        QTest::keyClicks(qobject_cast<QLineEdit*>(r.WidgetOf("password")), "s3cret");
        QTest::mouseClick(qobject_cast<QPushButton*>(r.WidgetOf("ok")), Qt::LeftButton);
        loggedInAfterTyping = window->dialog().ended();
      });
    }
    if (shown.kind == QtDesktop::WindowKind::kSheet) {
      QTimer::singleShot(0, shown.window, [&] {
        SheetWindow& window = *desktop.sheetWindow();
        const auto& pages = window.sheet().pages();
        const auto monitor = std::find_if(pages.begin(), pages.end(), [](const Page* p) {
          return p->form().name() == "MonitorPage";
        });
        ASSERT_NE(monitor, pages.end());
        const int index = int(monitor - pages.begin());
        window.tabs()->setCurrentIndex(index);
        const FormRenderer& page = window.page(index);
        linkStatus = qobject_cast<QLineEdit*>(page.WidgetOf("linkStatus"))->text().toStdString();
        downRate =
            qobject_cast<QLineEdit*>(page.WidgetOf("downRateInterleaved"))->text().toStdString();
        EXPECT_EQ(downRate, (*monitor)->form()["downRateInterleaved"].text);
        window.okButton()->click();
      });
    }
  });

  // A window left waiting for an answer would hang the run: end it loudly.
  QTimer watchdog;
  watchdog.callOnTimeout([] {
    std::fprintf(stderr, "QtConsoleTest: a window is still waiting for an answer\n");
    std::abort();
  });
  watchdog.start(30000);

  ConsoleApp app(desktop, AppServices{network, clock, settings, nullptr, "default.dat",
                                      "Demo router password: s3cret"});
  EXPECT_EQ(app.Run(), 0);

  EXPECT_EQ(hint, "Demo router password: s3cret");
  EXPECT_TRUE(loggedInAfterTyping);
  EXPECT_EQ(linkStatus, "Alive");
  EXPECT_FALSE(downRate.empty());
  const std::vector<std::string> lines = router.ReceivedLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "s3cret\r\n"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "bsp channel\r\n"), lines.end());
  EXPECT_EQ(std::find(lines.begin(), lines.end(), "config save\r\n"), lines.end());
  EXPECT_FALSE(app.channel().IsOpen());
}

// A click on "History..." while the DSL page's timer refresh talks to the
// router: the refresh ends at once (its later lines are never sent), shows
// no box and keeps the values; the chart opens as soon as the refresh has
// returned; the next refresh reads every value, the dialogue in step.
TEST_F(QtConsoleTest, AClickDuringTheDslRefreshEndsItAndRunsRightAfter) {
  // The channel's waits run the window's wait hook, as on the real clock,
  // during the refresh under test.
  HookedClock waits(clock);
  std::vector<std::string> linesWhenTheChartOpened, boxes;
  int chartDepth = -1;
  std::string linkBefore, linkAfter, rateAfter;
  desktop.SetShownObserver([&](const QtDesktop::Shown& shown) {
    using Kind = QtDesktop::WindowKind;
    if (shown.kind == Kind::kModal && shown.dialog->form().name() == "LoginDialog") {
      auto* window = static_cast<FormWindow*>(shown.window);
      QTimer::singleShot(0, window, [window] {
        QTest::keyClicks(qobject_cast<QLineEdit*>(window->renderer().WidgetOf("password")),
                         "s3cret");
        QTest::mouseClick(qobject_cast<QPushButton*>(window->renderer().WidgetOf("ok")),
                          Qt::LeftButton);
      });
    } else if (shown.kind == Kind::kChart) {
      linesWhenTheChartOpened = router.ReceivedLines();
      // The click's own entry alone: the refresh has returned.
      chartDepth = desktop.gate().depth();
      shown.window->hide();
    } else if (shown.kind == Kind::kMessage || shown.kind == Kind::kQuestion) {
      auto* box = static_cast<QMessageBox*>(shown.window);
      boxes.push_back(box->text().toStdString());
      QTimer::singleShot(0, box, [box] { box->done(QMessageBox::No); });
    } else if (shown.kind == Kind::kSheet) {
      QTimer::singleShot(0, shown.window, [&] {
        SheetWindow& window = *desktop.sheetWindow();
        const auto& pages = window.sheet().pages();
        const int index =
            int(std::find_if(pages.begin(), pages.end(),
                             [](const Page* p) { return p->form().name() == "MonitorPage"; }) -
                pages.begin());
        ASSERT_LT(index, int(pages.size()));
        Page& monitor = *pages[index];
        window.tabs()->setCurrentIndex(index);
        linkBefore = monitor.form()["linkStatus"].text;
        auto* history = qobject_cast<QPushButton*>(window.page(index).WidgetOf("history"));
        router.ClearReceived();
        waits.SetWaitHook(&desktop.waitHook());
        QTimer::singleShot(0, history, [history] { QTest::mouseClick(history, Qt::LeftButton); });
        EXPECT_TRUE(desktop.FireTimerNow(monitor));
        waits.SetWaitHook(nullptr);
        EXPECT_EQ(monitor.form()["linkStatus"].text, linkBefore);
        EXPECT_TRUE(desktop.TimerSet(monitor));

        router.ClearReceived();
        EXPECT_TRUE(desktop.FireTimerNow(monitor));
        EXPECT_EQ(router.ReceivedLines(),
                  (std::vector<std::string>{"bsp mode\r\n", "bsp channel\r\n", "bsp line\r\n",
                                            "bun list channels\r\n"}));
        linkAfter = monitor.form()["linkStatus"].text;
        rateAfter = monitor.form()["downRateInterleaved"].text;
        window.okButton()->click();
      });
    }
  });
  QTimer watchdog;
  watchdog.callOnTimeout([] {
    std::fprintf(stderr, "QtConsoleTest: a window is still waiting for an answer\n");
    std::abort();
  });
  watchdog.start(30000);

  AppServices services{network, waits, settings, nullptr, "default.dat", ""};
  services.waitHook = &desktop.waitHook();
  ConsoleApp app(desktop, std::move(services));
  EXPECT_EQ(app.Run(), 0);

  EXPECT_EQ(linkBefore, "Alive");
  EXPECT_EQ(chartDepth, 1);
  EXPECT_EQ(linesWhenTheChartOpened, std::vector<std::string>{"bsp mode\r\n"});
  EXPECT_TRUE(boxes.empty()) << boxes.front();
  EXPECT_EQ(linkAfter, "Alive");
  EXPECT_FALSE(rateAfter.empty());
}

// Presses a button of a modal window from inside that window's own loop.
void ClickLater(FormWindow* window, const char* id) {
  QTimer::singleShot(0, window, [window, id] {
    qobject_cast<QAbstractButton*>(window->renderer().WidgetOf(id))->click();
  });
}

TEST_F(QtConsoleTest, SheetMenuReachesAboutAndTheFactoryDefaultRunEndsTheSheet) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString defaults = dir.filePath("default.dat");
  {
    QFile file(defaults);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_GT(file.write("bsp multi\n"), 0);
  }

  // Every window as it came up, in order.
  std::vector<std::string> seen;
  QString okText;
  bool cancelEnabled = true;
  QStringList tabs, menu;
  std::string firmware;
  const Dialog* wait = nullptr;
  bool waitGoneBeforeTheLastMessage = false;
  desktop.SetShownObserver([&](const QtDesktop::Shown& shown) {
    using Kind = QtDesktop::WindowKind;
    switch (shown.kind) {
      case Kind::kModal: {
        auto* window = static_cast<FormWindow*>(shown.window);
        seen.push_back(shown.dialog->form().name());
        if (seen.back() == "LoginDialog") {
          QTimer::singleShot(0, window, [window] {
            QTest::keyClicks(qobject_cast<QLineEdit*>(window->renderer().WidgetOf("password")),
                             "s3cret");
          });
        } else if (seen.back() == "AboutBox") {
          firmware = qobject_cast<QLineEdit*>(window->renderer().WidgetOf("firmware"))
                         ->text()
                         .toStdString();
        }
        ClickLater(window, "ok");
        break;
      }
      case Kind::kSheet: {
        seen.push_back("sheet " + shown.window->windowTitle().toStdString());
        SheetWindow& sheet = *desktop.sheetWindow();
        okText = sheet.okButton()->text();
        cancelEnabled = sheet.cancelButton()->isEnabled();
        for (int i = 0; i < sheet.tabs()->count(); ++i) tabs << sheet.tabs()->tabText(i);
        QTimer::singleShot(0, &sheet, [&sheet, &menu] {
          // The monitoring page is active, its timer set, while the menu runs.
          sheet.tabs()->setCurrentIndex(sheet.tabs()->count() - 1);
          const QList<QAction*> actions = sheet.menu()->actions();
          for (QAction* action : actions) menu << (action->isSeparator() ? "-" : action->text());
          // The About box, then the factory-default run, which ends the sheet.
          for (QAction* action : actions) {
            if (action->text() == "&About..." || action->text() == "&LoadDefaultConfiguration") {
              action->trigger();
            }
          }
        });
        break;
      }
      case Kind::kQuestion:
      case Kind::kMessage: {
        auto* box = static_cast<QMessageBox*>(shown.window);
        seen.push_back(box->windowTitle().toStdString() + ": " + box->text().toStdString());
        waitGoneBeforeTheLastMessage = wait != nullptr && desktop.WindowOf(*wait) == nullptr;
        const QMessageBox::StandardButton press =
            shown.kind == Kind::kQuestion ? QMessageBox::Yes : QMessageBox::Ok;
        QTimer::singleShot(0, box, [box, press] { box->button(press)->click(); });
        break;
      }
      case Kind::kModeless:
        seen.push_back(shown.window->windowTitle().toStdString());
        wait = shown.dialog;
        break;
      default:
        break;
    }
  });

  QTimer watchdog;
  watchdog.callOnTimeout([] {
    std::fprintf(stderr, "QtConsoleTest: a window is still waiting for an answer\n");
    std::abort();
  });
  watchdog.start(30000);

  ConsoleApp app(desktop,
                 AppServices{network, clock, settings, nullptr, defaults.toStdString(), ""});
  EXPECT_EQ(app.Run(), 0);

  EXPECT_EQ(seen, (std::vector<std::string>{
                      "LoginDialog", "sheet Quorvik", "AboutBox",
                      "Help: Do you want to load default factory settings?", "Wait",
                      "Config Success: Default factory settings are loaded successfully. Please "
                      "run the Quorvik again."}));
  // From the first moment the sheet is on the screen.
  EXPECT_EQ(okText, "Close");
  EXPECT_FALSE(cancelEnabled);
  EXPECT_EQ(tabs, (QStringList{"General", "Line Configuration", "Route Table", "DHCP", "SNMP",
                               "DSL Monitoring"}));
  EXPECT_EQ(menu, (QStringList{
                      "-", "&About...", "-", "&LoadDefaultConfiguration", "-", "Save Snapshot...",
                      "Restore Snapshot...", "Discard Unsaved Changes...", "-",
                      "&Preview Commands Before Sending", "-", ConsoleSheet::kFastExchangesText}));
  EXPECT_EQ(firmware, router.options().firmwareVersion);
  EXPECT_TRUE(waitGoneBeforeTheLastMessage);
  const std::vector<std::string> lines = router.ReceivedLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(router.Received().find("bsp multi\n\r\n"), std::string::npos);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "restart\r\n"), lines.end());
  EXPECT_EQ(lines.back(), "@close\r\n");
  EXPECT_FALSE(app.channel().IsOpen());
}

// "Save Snapshot..." asks for the file in Qt's file dialog, then writes the
// router's set-up there; "Discard Unsaved Changes..." asks first, with No
// as the default button, then restarts the router without a save.
// Save, then a route the router gains, Restore (one preview, Send: the
// route goes again and the configuration is saved), then Discard.
TEST_F(QtConsoleTest, SaveRestoreAndDiscardFromTheMenu) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = dir.filePath("router.txt");
  std::vector<std::string> seen;
  bool defaultIsNo = false;
  desktop.SetShownObserver([&](const QtDesktop::Shown& shown) {
    using Kind = QtDesktop::WindowKind;
    switch (shown.kind) {
      case Kind::kModal: {
        auto* window = static_cast<FormWindow*>(shown.window);
        seen.push_back(shown.dialog->form().name());
        QTimer::singleShot(0, window, [window] {
          QTest::keyClicks(qobject_cast<QLineEdit*>(window->renderer().WidgetOf("password")),
                           "s3cret");
        });
        ClickLater(window, "ok");
        break;
      }
      case Kind::kSheet:
        QTimer::singleShot(0, shown.window, [this] {
          SheetWindow& sheet = *desktop.sheetWindow();
          sheet.tabs()->setCurrentIndex(1);  // the Line Configuration page
          router.running().snmp.clear();     // as if a page had applied a change
          for (QAction* action : sheet.menu()->actions()) {
            if (action->text() == "Save Snapshot..." || action->text() == "Restore Snapshot..." ||
                action->text() == "Discard Unsaved Changes...") {
              action->trigger();
            }
          }
          sheet.okButton()->click();
        });
        break;
      case Kind::kFileDialog: {
        auto* dialog = static_cast<QFileDialog*>(shown.window);
        seen.push_back("file " + dialog->windowTitle().toStdString() +
                       (dialog->acceptMode() == QFileDialog::AcceptOpen ? " (open)" : ""));
        QTimer::singleShot(0, dialog, [dialog, file] {
          dialog->selectFile(file);
          static_cast<QDialog*>(dialog)->accept();
        });
        break;
      }
      case Kind::kQuestion:
      case Kind::kMessage: {
        auto* box = static_cast<QMessageBox*>(shown.window);
        seen.push_back(box->windowTitle().toStdString() + ": " + box->text().toStdString());
        if (seen.back().rfind("Complete: The router's set-up is saved", 0) == 0) {
          router.running().routes.push_back(
              {"lab", "10.2.0.0", "192.168.1.253", "ff:ff:ff:0", 1, 0});
        }
        if (shown.kind == Kind::kQuestion) {
          defaultIsNo = box->defaultButton() == box->button(QMessageBox::No);
        }
        const QMessageBox::StandardButton press =
            shown.kind == Kind::kQuestion ? QMessageBox::Yes : QMessageBox::Ok;
        QTimer::singleShot(0, box, [box, press] { box->button(press)->click(); });
        break;
      }
      case Kind::kModeless:
        seen.push_back(shown.dialog->form()["message"].text);
        break;
      case Kind::kCommands: {
        auto* dialog = static_cast<CommandsDialog*>(shown.window);
        QStringList lines;
        for (int i = 0; i < dialog->list()->count(); ++i) lines << dialog->list()->item(i)->text();
        seen.push_back("Commands to Send: " + lines.join(" | ").toStdString());
        QTimer::singleShot(0, dialog, [dialog] { dialog->sendButton()->click(); });
        break;
      }
      default:
        break;
    }
  });
  QTimer watchdog;
  watchdog.callOnTimeout([] {
    std::fprintf(stderr, "QtConsoleTest: a window is still waiting for an answer\n");
    std::abort();
  });
  watchdog.start(30000);

  ConsoleApp app(desktop, AppServices{network, clock, settings, nullptr, "default.dat", ""});
  EXPECT_EQ(app.Run(), 0);

  EXPECT_EQ(seen, (std::vector<std::string>{
                      "LoginDialog", "file Save Snapshot",
                      "Please wait a moment while the router's set-up is being read.",
                      "Complete: The router's set-up is saved in " + file.toStdString() + ".",
                      "file Restore Snapshot (open)",
                      "Please wait a moment while the router's set-up is being read.",
                      "Commands to Send: # Route Table: | ip route delete lab | # save the "
                      "configuration: | # log in again | config save",
                      "Please wait while the router's set-up is being restored.",
                      "Complete: The router's set-up is restored from " + file.toStdString() +
                          ": Route Table. The configuration is saved.",
                      std::string("Warning: ") + KeepNumbersWithUnits(kDiscardQuestion),
                      "Please wait while the router restarts without saving.",
                      "Complete: The unsaved changes are discarded: the router is back with its "
                      "saved set-up."}));
  EXPECT_TRUE(defaultIsNo);
  QFile saved(file);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const std::string text = saved.readAll().toStdString();
  EXPECT_NE(text.find("[Line Configuration]\nProtocol = RFC 1483 Bridged\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("\n[About]\nFirmware version = " + router.options().firmwareVersion),
            std::string::npos);
  EXPECT_NE(text.find("\n[SNMP]\n\n"), std::string::npos) << text;
  // The restore saved the router as the file has it; the discard kept it.
  EXPECT_EQ(router.running(), router.saved());
  EXPECT_TRUE(router.running().snmp.empty());
  EXPECT_TRUE(router.running().routes.empty());
  const std::vector<std::string> lines = router.ReceivedLines();
  const auto restart = std::find(lines.begin(), lines.end(), "restart\r\n");
  EXPECT_NE(restart, lines.end());
  EXPECT_EQ(std::count(lines.begin(), restart, "config save\r\n"), 1);
  EXPECT_EQ(std::find(restart, lines.end(), "config save\r\n"), lines.end());
}

// The sheet menu's pace entry: a check that shows
// the channel's pace; a change sets it at once and keeps it in the
// settings ("Pace" in [General]), and the Route Table's refresh that
// follows runs without the fixed pauses.
TEST_F(QtConsoleTest, TheFastExchangesEntryChecksAndRemembersThePace) {
  settings.values["Pace"] = "fixed";
  QStringList menu;
  std::vector<bool> checkedBefore;
  std::uint64_t refreshSlept = 1;
  std::uint32_t refreshTook = 1;
  desktop.SetShownObserver([&](const QtDesktop::Shown& shown) {
    if (shown.kind == QtDesktop::WindowKind::kModal) {
      auto* window = static_cast<FormWindow*>(shown.window);
      QTimer::singleShot(0, window, [window] {
        QTest::keyClicks(qobject_cast<QLineEdit*>(window->renderer().WidgetOf("password")),
                         "s3cret");
        qobject_cast<QPushButton*>(window->renderer().WidgetOf("ok"))->click();
      });
    }
    if (shown.kind != QtDesktop::WindowKind::kSheet) return;
    QTimer::singleShot(0, shown.window, [&] {
      SheetWindow& window = *desktop.sheetWindow();
      window.tabs()->setCurrentIndex(2);  // the Route Table, read in the fixed pace
      const QList<QAction*> actions = window.menu()->actions();
      for (QAction* action : actions) menu << (action->isSeparator() ? "-" : action->text());
      QAction* fast = actions.back();
      checkedBefore.push_back(fast->isCheckable());
      checkedBefore.push_back(fast->isChecked());
      fast->trigger();
      checkedBefore.push_back(fast->isChecked());
      // The page's timer fires: the refresh is read in the prompt pace.
      const std::uint64_t slept = clock.SleptMs();
      const std::uint32_t start = clock.NowMs();
      auto& route = *window.sheet().pages()[2];
      desktop.gate().Run([&route] { route.TimerTick(); });
      refreshSlept = clock.SleptMs() - slept;
      refreshTook = clock.NowMs() - start;
      window.okButton()->click();
    });
  });
  QTimer watchdog;
  watchdog.callOnTimeout([] {
    std::fprintf(stderr, "QtConsoleTest: a window is still waiting for an answer\n");
    std::abort();
  });
  watchdog.start(30000);

  AppServices services{network, clock, settings, nullptr, "default.dat", ""};
  services.pace = Pace::kFixed;
  ConsoleApp app(desktop, services);
  EXPECT_EQ(app.Run(), 0);

  // After the sheet's own entries.
  ASSERT_GE(menu.size(), 4);
  EXPECT_EQ(menu.mid(1, 3), (QStringList{"&About...", "-", "&LoadDefaultConfiguration"}));
  EXPECT_EQ(menu.mid(menu.size() - 2), (QStringList{"-", ConsoleSheet::kFastExchangesText}));
  EXPECT_EQ(checkedBefore, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(app.channel().pace(), Pace::kPrompt);
  EXPECT_EQ(settings.values["Pace"], "prompt");
  EXPECT_EQ(refreshSlept, 0u);
  EXPECT_EQ(refreshTook, 0u);
}

}  // namespace
}  // namespace quorvik
