// The whole console in the Qt window, against the simulated router on a
// virtual clock: typing the password in the Log In dialog logs in, the
// monitoring page shows what the router reports, and Close ends the run
// without a save when nothing was changed.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/console_app.h"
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

TEST(QtConsoleTest, LogInMonitorAndClose) {
  VirtualClock clock;
  sim::SimOptions options;
  options.password = "s3cret";
  sim::SimRouter router(options, clock);
  sim::SimNetwork network(router, clock);
  MemorySettingsStore settings;
  QtDesktop desktop;

  std::string linkStatus, downRate, hint;
  bool loggedInAfterTyping = false;
  desktop.SetShownObserver([&](const QtDesktop::Shown& shown) {
    if (shown.kind == QtDesktop::WindowKind::kModal && shown.dialog->form().name() == "CLOGIN") {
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
          return p->form().name() == "CMONITOR";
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

  CRouterConsoleApp app(desktop, AppServices{network, clock, settings, nullptr, "default.dat",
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

}  // namespace
}  // namespace quorvik
