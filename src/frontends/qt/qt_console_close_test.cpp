// The whole console in the Qt window, against the simulated router on a
// virtual clock: what a person meets when the router restarts or is gone.
// Discard's Wait window moves its bar through the restart and says what it
// waits for, and its question keeps a number with its unit; Close with the
// router gone asks one question, and No leaves the sheet open with no box
// from the page behind it.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/console_app.h"
#include "dialogs/script_run.h"
#include "dialogs/unsaved_changes.h"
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

class QtCloseTest : public ::testing::Test {
 protected:
  static sim::SimOptions RouterOptions() {
    sim::SimOptions options;
    options.password = "s3cret";
    return options;
  }
  QtCloseTest() {
    watchdog_.callOnTimeout([] {
      std::fprintf(stderr, "QtCloseTest: a window is still waiting for an answer\n");
      std::abort();
    });
    watchdog_.start(30000);
  }
  // Types the password into the Log In dialog and logs in.
  static void LogIn(const QtDesktop::Shown& shown) {
    auto* window = static_cast<FormWindow*>(shown.window);
    QTimer::singleShot(0, window, [window] {
      QTest::keyClicks(qobject_cast<QLineEdit*>(window->renderer().WidgetOf("password")), "s3cret");
      qobject_cast<QPushButton*>(window->renderer().WidgetOf("ok"))->click();
    });
  }
  static int PageIndex(SheetWindow& sheet, const char* formName) {
    const auto& pages = sheet.sheet().pages();
    for (std::size_t i = 0; i < pages.size(); ++i) {
      if (pages[i]->form().name() == formName) return static_cast<int>(i);
    }
    return -1;
  }

  VirtualClock clock;
  sim::SimRouter router{RouterOptions(), clock};
  sim::SimNetwork network{router, clock};
  MemorySettingsStore settings;
  QtDesktop desktop;

 private:
  QTimer watchdog_;
};

TEST_F(QtCloseTest, DiscardsBarMovesThroughTheRestartAndSaysWhatItWaitsFor) {
  QString question;
  std::vector<int> restartBar;  // the bar while the Wait window names the restart
  int shownBefore = -1;
  desktop.SetShownObserver([&](const QtDesktop::Shown& shown) {
    using Kind = QtDesktop::WindowKind;
    switch (shown.kind) {
      case Kind::kModal:
        if (shown.dialog->form().name() == "LoginDialog") LogIn(shown);
        break;
      case Kind::kSheet:
        QTimer::singleShot(0, shown.window, [this] {
          SheetWindow& sheet = *desktop.sheetWindow();
          for (QAction* action : sheet.menu()->actions()) {
            if (action->text() == "Discard Unsaved Changes...") action->trigger();
          }
          sheet.okButton()->click();
        });
        break;
      case Kind::kModeless:
      case Kind::kRepainted: {
        if (shown.dialog->form().name() != "WaitWindow") break;
        auto* label = shown.window->findChild<QLabel*>();
        auto* bar = shown.window->findChild<QProgressBar*>();
        if (!label || !bar) break;
        QString text;
        for (QLabel* l : shown.window->findChildren<QLabel*>()) text += l->text();
        if (text.contains(QString::fromUtf8(kRestartWaitText))) {
          restartBar.push_back(bar->value());
        } else if (restartBar.empty()) {
          shownBefore = bar->value();
        }
        break;
      }
      case Kind::kQuestion:
      case Kind::kMessage: {
        auto* box = static_cast<QMessageBox*>(shown.window);
        if (shown.kind == Kind::kQuestion) question = box->text();
        const QMessageBox::StandardButton press =
            shown.kind == Kind::kQuestion ? QMessageBox::Yes : QMessageBox::Ok;
        QTimer::singleShot(0, box, [box, press] { box->button(press)->click(); });
        break;
      }
      default:
        break;
    }
  });
  ConsoleApp app(desktop, AppServices{network, clock, settings, nullptr, "default.dat", ""});
  EXPECT_EQ(app.Run(), 0);

  // "(about 20 s)" never wraps between the number and its unit.
  EXPECT_TRUE(question.contains(QStringLiteral("about 20") + QChar(0x00a0) + QStringLiteral("s)")))
      << question.toStdString();
  EXPECT_FALSE(question.contains(QStringLiteral("20 s")));
  // Through the 15 s wait the bar moves on, from where the steps before left
  // it to where the step after it finishes it; it never stands still for
  // long and never goes back.
  ASSERT_GE(restartBar.size(), 20u);
  EXPECT_EQ(shownBefore, 80);
  EXPECT_TRUE(std::is_sorted(restartBar.begin(), restartBar.end()));
  EXPECT_EQ(restartBar.front(), 80);
  EXPECT_EQ(restartBar.back(), 180);
  std::vector<int> distinct = restartBar;
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  EXPECT_GE(distinct.size(), 20u);
}

TEST_F(QtCloseTest, CloseWithTheRouterGoneAsksOneQuestionAndNoShowsNoBoxFromThePageBehind) {
  std::vector<std::string> seen;
  ConsoleApp* running = nullptr;
  int closes = 0;
  bool readAgainShown = false;
  desktop.SetShownObserver([&](const QtDesktop::Shown& shown) {
    using Kind = QtDesktop::WindowKind;
    switch (shown.kind) {
      case Kind::kModal:
        seen.push_back("dialog " + shown.dialog->form().name());
        if (shown.dialog->form().name() == "LoginDialog") {
          LogIn(shown);
        } else {
          // A notice: close it, so that the run goes on.
          auto* window = static_cast<FormWindow*>(shown.window);
          QTimer::singleShot(0, window, [window] { window->close(); });
        }
        break;
      case Kind::kSheet:
        QTimer::singleShot(0, shown.window, [&] {
          SheetWindow& sheet = *desktop.sheetWindow();
          sheet.tabs()->setCurrentIndex(PageIndex(sheet, "MonitorPage"));
          running->unsavedChanges().Set();
          network.refuseConnections = true;  // the router has gone away
          ++closes;
          sheet.okButton()->click();
        });
        break;
      case Kind::kQuestion:
      case Kind::kMessage: {
        auto* box = static_cast<QMessageBox*>(shown.window);
        seen.push_back(box->windowTitle().toStdString() + ": " + box->text().toStdString());
        const bool question = shown.kind == Kind::kQuestion;
        QTimer::singleShot(0, box, [&, box, question] {
          box->button(question ? QMessageBox::No : QMessageBox::Ok)->click();
          if (!question || closes != 1) return;
          // No: the sheet stays open over the DSL page, which shows its
          // values empty and "Read again"; once the router is back, Close
          // saves and ends.
          QTimer::singleShot(0, [&] {
            SheetWindow& sheet = *desktop.sheetWindow();
            const Page& page = *sheet.sheet().pages()[PageIndex(sheet, "MonitorPage")];
            readAgainShown = !page.form()["readAgain"].flags.hidden;
            seen.push_back("still open");
            network.refuseConnections = false;
            ++closes;
            sheet.okButton()->click();
          });
        });
        break;
      }
      default:
        break;
    }
  });
  ConsoleApp app(desktop, AppServices{network, clock, settings, nullptr, "default.dat", ""});
  running = &app;
  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(seen,
            (std::vector<std::string>{
                "dialog LoginDialog",
                "Warning: The router's configuration was not saved. Close anyway?", "still open"}));
  EXPECT_TRUE(readAgainShown);
  const std::vector<std::string> lines = router.ReceivedLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "config save\r\n"), 1);
}

}  // namespace
}  // namespace quorvik
