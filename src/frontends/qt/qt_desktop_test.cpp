// The Qt desktop's windows and loops: keys and close boxes reach the
// dialog, the Wait window takes no input, message boxes carry their exact
// texts, the sheet's buttons, tabs and menu drive the Sheet, and a page
// timer that comes due during a wait is held until the handler returns.
#include "frontends/qt/qt_desktop.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QProgressBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>

#include "dialogs/lan_change_notice.h"
#include "dialogs/possible_errors_dialog.h"
#include "dialogs/wait_window.h"
#include "frontends/qt/form_renderer.h"
#include "frontends/qt/form_window.h"
#include "frontends/qt/sheet_window.h"
#include "platform/clock.h"

namespace quorvik {
namespace {

enum class Act { kEscape, kEnter, kCloseBox };

void Perform(QWidget& window, Act act) {
  switch (act) {
    case Act::kEscape:
      QTest::keyClick(&window, Qt::Key_Escape);
      break;
    case Act::kEnter:
      QTest::keyClick(&window, Qt::Key_Return);
      break;
    case Act::kCloseBox:
      window.close();
      break;
  }
}

TEST(QtDesktopTest, KeysAndTheCloseBoxGoToTheDialog) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<Dialog>(Desktop&)> make;
    Act act;
    bool ends;
    int result;
  };
  auto errors = [](Desktop& d) { return std::make_unique<PossibleErrorsDialog>(d); };
  auto lanExit = [](Desktop& d) { return std::make_unique<LanChangeNotice>(d); };
  const Case cases[] = {
      {"errors escape", errors, Act::kEscape, true, kCancel},
      {"errors close box", errors, Act::kCloseBox, true, kCancel},
      {"lan exit escape", lanExit, Act::kEscape, false, 0},
      {"lan exit close box", lanExit, Act::kCloseBox, false, 0},
      {"lan exit enter", lanExit, Act::kEnter, true, kOk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QtDesktop desktop;
    std::unique_ptr<Dialog> dialog = c.make(desktop);
    bool endedByAct = false;
    desktop.SetShownObserver([&](const QtDesktop::Shown& shown) {
      ASSERT_EQ(shown.kind, QtDesktop::WindowKind::kModal);
      Perform(*shown.window, c.act);
      endedByAct = dialog->ended();
      if (!dialog->ended()) desktop.gate().Run([&] { dialog->Close(-1); });
    });
    const int result = desktop.RunModal(*dialog);
    EXPECT_EQ(endedByAct, c.ends);
    EXPECT_EQ(result, c.ends ? c.result : -1);
    EXPECT_EQ(desktop.WindowOf(*dialog), nullptr);
  }
}

TEST(QtDesktopTest, EnterPressesTheFocusedButtonOtherwiseTheDefault) {
  constexpr char kForm[] = R"(form E "E"
edit name "Name:" row=0 col=0
check flag "Flag" row=1 col=0
button ok "OK" row=0 col=2 default
button other "Other" row=1 col=2
)";
  struct Case {
    const char* focus;
    const char* pressed;
  };
  for (const Case& c :
       {Case{"name", "ok"}, Case{"flag", "ok"}, Case{"other", "other"}, Case{"ok", "ok"}}) {
    SCOPED_TRACE(c.focus);
    QtDesktop desktop;
    Dialog dialog(desktop, Form::Parse(kForm));
    std::vector<std::string> pressed;
    for (const char* id : {"ok", "other"}) {
      dialog.form()[id].onClick = [&pressed, id] { pressed.push_back(id); };
    }
    desktop.SetShownObserver([&](const QtDesktop::Shown& shown) {
      QWidget* widget = static_cast<FormWindow*>(shown.window)->renderer().WidgetOf(c.focus);
      widget->setFocus(Qt::TabFocusReason);
      QTest::keyClick(widget, Qt::Key_Return);
      desktop.gate().Run([&] { dialog.Close(kCancel); });
    });
    desktop.RunModal(dialog);
    EXPECT_EQ(pressed, std::vector<std::string>{c.pressed});
  }
}

// A refused login leaves the password selected, so typing replaces it,
// whether OK was clicked or Enter pressed in the address box.
TEST(QtDesktopTest, ARefusedDefaultButtonLeavesThePasswordSelected) {
  constexpr char kForm[] = R"(form L "Log In"
edit password "Password:" row=1 col=0 masked
button ok "OK" row=0 col=2 default
edit routerAddress "Router IP Address:" row=0 col=0
)";
  for (bool byEnter : {false, true}) {
    SCOPED_TRACE(byEnter ? "Enter" : "click");
    QtDesktop desktop;
    Dialog dialog(desktop, Form::Parse(kForm));
    dialog.form()["password"].text = "wrong";
    int refused = 0;
    dialog.form()["ok"].onClick = [&] {
      ++refused;
      desktop.MessageBox("Unable to receive message from modem for login via Telnet", "Error");
    };
    QString selected;
    bool passwordFocused = false;
    desktop.SetShownObserver([&](const QtDesktop::Shown& shown) {
      if (shown.kind == QtDesktop::WindowKind::kMessage) {
        auto* box = static_cast<QMessageBox*>(shown.window);
        QTimer::singleShot(0, box, [box] { box->button(QMessageBox::Ok)->click(); });
        return;
      }
      auto& window = *static_cast<FormWindow*>(shown.window);
      auto* password = qobject_cast<QLineEdit*>(window.renderer().WidgetOf("password"));
      QWidget* address = window.renderer().WidgetOf("routerAddress");
      address->setFocus(Qt::OtherFocusReason);
      if (byEnter) {
        QTest::keyClick(&window, Qt::Key_Return);
      } else {
        qobject_cast<QPushButton*>(window.renderer().WidgetOf("ok"))->click();
      }
      passwordFocused = window.focusWidget() == password;
      selected = password->selectedText();
      desktop.gate().Run([&] { dialog.Close(kCancel); });
    });
    desktop.RunModal(dialog);
    EXPECT_EQ(refused, 1);
    EXPECT_TRUE(passwordFocused);
    EXPECT_EQ(selected, "wrong");
  }
}

TEST(QtDesktopTest, WaitWindowHasNoTitleBarTakesNoInputAndShowsEachStep) {
  QtDesktop desktop;
  VirtualClock clock;
  WaitWindow wait(desktop, clock);
  wait.ResetProgress();
  wait.SetMessage("Please wait a moment while config is being saved.");
  wait.Show();
  FormWindow* window = desktop.WindowOf(wait);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(window->windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_EQ(window->windowTitle(), "Wait");
  // No title bar for a window manager to put buttons on; the caption is
  // inside.
  EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
  auto* caption = window->findChild<QLabel*>("caption");
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->text(), "Wait");
  auto* bar = qobject_cast<QProgressBar*>(window->renderer().WidgetOf("progress"));
  ASSERT_NE(bar, nullptr);
  for (int step = 1; step <= 3; ++step) {
    wait.StepProgress();
    EXPECT_EQ(bar->value(), step * 20);
  }
  for (Act act : {Act::kEscape, Act::kEnter, Act::kCloseBox}) Perform(*window, act);
  EXPECT_EQ(desktop.WindowOf(wait), window);
  EXPECT_TRUE(window->isVisible());
  wait.Destroy();
  EXPECT_EQ(desktop.WindowOf(wait), nullptr);
}

TEST(QtDesktopTest, MessageBoxesCarryExactTextsAsPlainText) {
  struct Case {
    bool question;
    QMessageBox::StandardButton press;
    bool answer;
  };
  // Markup stays text, and a last line end (as the channel's messages
  // have) stays part of it.
  const std::string text = "<b>not bold</b> &amp; more\nUnable to find configuration file\n";
  // NoButton: the Escape key, which must never count as Yes; Default: the
  // Enter key, which answers No (every question risks the router's set-up).
  for (const Case& c :
       {Case{false, QMessageBox::Ok, false}, Case{true, QMessageBox::Yes, true},
        Case{true, QMessageBox::No, false}, Case{true, QMessageBox::NoButton, false},
        Case{true, QMessageBox::Default, false}}) {
    QtDesktop desktop;
    QMessageBox::StandardButtons buttons;
    QString title, shownText;
    Qt::TextFormat format = Qt::AutoText;
    desktop.SetShownObserver([&](const QtDesktop::Shown& shown) {
      auto* box = qobject_cast<QMessageBox*>(shown.window);
      ASSERT_NE(box, nullptr);
      buttons = box->standardButtons();
      title = box->windowTitle();
      shownText = box->text();
      format = box->textFormat();
      QTimer::singleShot(0, box, [box, &c] {
        if (c.press == QMessageBox::NoButton) {
          QTest::keyClick(box, Qt::Key_Escape);
        } else if (c.press == QMessageBox::Default) {
          EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
          QTest::keyClick(box, Qt::Key_Return);
        } else {
          box->button(c.press)->click();
        }
      });
    });
    if (c.question) {
      EXPECT_EQ(desktop.AskYesNo(text, "Help"), c.answer);
      EXPECT_EQ(buttons, QMessageBox::Yes | QMessageBox::No);
    } else {
      desktop.MessageBox(text, "Quorvik");
      EXPECT_EQ(buttons, QMessageBox::Ok);
    }
    EXPECT_EQ(title, c.question ? "Help" : "Quorvik");
    EXPECT_EQ(shownText, QString::fromStdString(text));
    EXPECT_EQ(format, Qt::PlainText);
  }
}

// Each box shows the icon of its kind, a plain line under a terse text, and
// is wide enough that the window manager need not cut its caption.
TEST(QtDesktopTest, BoxesShowTheirKindTheirExplanationAndTheirWholeCaption) {
  enum class Call { kMessage, kDetail, kQuestion };
  struct Case {
    Call call;
    const char* text;
    const char* caption;
    QMessageBox::Icon icon;
    const char* informative;
  };
  const Case cases[] = {
      {Call::kMessage, "ip nat\n", "Error", QMessageBox::Critical,
       "The router did not answer this command within its time limit."},
      {Call::kMessage, "Winsock connection is not created", "Error", QMessageBox::Critical,
       "The console is not connected to the router; log in again."},
      {Call::kDetail, "Unable to find configuration file\n", "Quorvik", QMessageBox::Critical,
       "Quorvik looked for the file of factory settings at:\n/home/ann/<b>default.dat"},
      {Call::kMessage, "Configuration Successful", "Complete", QMessageBox::Information, ""},
      {Call::kQuestion, "Do you want to load default factory settings?", "Help",
       QMessageBox::Question, ""},
      {Call::kMessage, "x", "A caption much longer than the text of its box",
       QMessageBox::Information, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    QtDesktop desktop;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString text, informative;
    Qt::TextFormat informativeFormat = Qt::AutoText;
    int width = 0;
    desktop.SetShownObserver([&](const QtDesktop::Shown& shown) {
      auto* box = qobject_cast<QMessageBox*>(shown.window);
      ASSERT_NE(box, nullptr);
      QTimer::singleShot(0, box, [&, box] {
        icon = box->icon();
        text = box->text();
        informative = box->informativeText();
        if (auto* label = box->findChild<QLabel*>("qt_msgbox_informativelabel")) {
          informativeFormat = label->textFormat();
        }
        width = box->width();
        box->button(c.call == Call::kQuestion ? QMessageBox::No : QMessageBox::Ok)->click();
      });
    });
    switch (c.call) {
      case Call::kMessage:
        desktop.MessageBox(c.text, c.caption);
        break;
      case Call::kDetail:
        desktop.MessageBoxWithDetail(c.text, c.caption, "/home/ann/<b>default.dat");
        break;
      case Call::kQuestion:
        EXPECT_FALSE(desktop.AskYesNo(c.text, c.caption));
        break;
    }
    EXPECT_EQ(icon, c.icon);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(informative, c.informative);
    if (*c.informative) {
      EXPECT_EQ(informativeFormat, Qt::PlainText);
    }
    QFont bold = QApplication::font();
    bold.setBold(true);
    EXPECT_GT(width, QFontMetrics(bold).horizontalAdvance(c.caption) + 100);
  }
}

// A sheet of two pages that writes down every event it gets.
class ProbePage : public Page {
 public:
  ProbePage(Desktop& desktop, std::string caption, std::vector<std::string>& log)
      : Page(desktop,
             Form::Parse("form P \"" + caption + "\"\nbutton work \"Work\" row=0 col=0\n")),
        caption_(std::move(caption)),
        log_(log) {}
  void Opened() override {
    Log("init");
    if (onInit) onInit();
  }
  void Shown() override { Log("active"); }
  void Leaving() override { Log("kill"); }
  void Closing() override {
    Log("ok");
    if (onOk) onOk();
  }
  void TimerTick() override {
    Log("timer");
    if (onTimer) onTimer();
  }
  bool TimerIsBackground() const override { return background; }
  std::function<void()> onTimer;
  std::function<void()> onInit;
  std::function<void()> onOk;
  bool background = false;

 private:
  void Log(const char* what) { log_.push_back(caption_ + ":" + what); }
  std::string caption_;
  std::vector<std::string>& log_;
};

class ProbeSheet : public Sheet {
 public:
  ProbeSheet(Desktop& desktop, bool cancelToClose)
      : Sheet(desktop, "Quorvik"), first(desktop, "General", log), second(desktop, "Second", log) {
    AddPage(first);
    AddPage(second);
    AddMenuEntry("", 0);
    AddMenuEntry("&About...", 16);
    AddMenuEntry("", 0);
    AddMenuEntry("&LoadDefaultConfiguration", 32);
    if (cancelToClose) NoLongerCancellable();
  }
  void RunMenuCommand(unsigned command) override { commands.push_back(command); }

  std::vector<std::string> log;
  std::vector<unsigned> commands;
  ProbePage first, second;
};

// Runs the sheet, with `steps` once its window is up.
void RunSheetWith(QtDesktop& desktop, Sheet& sheet,
                  const std::function<void(SheetWindow&)>& steps) {
  desktop.SetShownObserver([&](const QtDesktop::Shown& shown) {
    if (shown.kind == QtDesktop::WindowKind::kSheet) steps(*desktop.sheetWindow());
  });
  desktop.RunSheet(sheet);
}

TEST(QtDesktopTest, SheetTabsMenuAndCloseButtonDriveTheSheet) {
  QtDesktop desktop;
  ProbeSheet sheet(desktop, true);
  RunSheetWith(desktop, sheet, [&](SheetWindow& window) {
    EXPECT_EQ(window.windowTitle(), "Quorvik");
    EXPECT_EQ(window.okButton()->text(), "Close");
    EXPECT_FALSE(window.cancelButton()->isEnabled());
    // A Cancel that can never be used is not shown.
    EXPECT_TRUE(window.cancelButton()->isHidden());
    ASSERT_EQ(window.tabs()->count(), 2);
    EXPECT_EQ(window.tabs()->tabText(1), "Second");

    const QList<QAction*> actions = window.menu()->actions();
    ASSERT_EQ(actions.size(), 4);
    EXPECT_TRUE(actions[0]->isSeparator());
    EXPECT_EQ(actions[1]->text(), "&About...");
    EXPECT_TRUE(actions[2]->isSeparator());
    EXPECT_EQ(actions[3]->text(), "&LoadDefaultConfiguration");
    actions[1]->trigger();
    actions[3]->trigger();

    window.tabs()->setCurrentIndex(1);
    // Escape does nothing once Cancel is disabled.
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(sheet.ended());
    window.okButton()->click();
  });
  EXPECT_EQ(sheet.commands, (std::vector<unsigned>{16, 32}));
  EXPECT_EQ(sheet.log, (std::vector<std::string>{"General:init", "General:active", "General:kill",
                                                 "Second:init", "Second:active", "Second:kill",
                                                 "General:ok", "Second:ok"}));
  EXPECT_TRUE(sheet.ended());
  EXPECT_EQ(desktop.sheetWindow(), nullptr);
}

TEST(QtDesktopTest, EnterInTheSheetPressesTheFocusedButton) {
  QtDesktop desktop;
  ProbeSheet sheet(desktop, true);
  int worked = 0;
  sheet.first.form()["work"].onClick = [&] { ++worked; };
  RunSheetWith(desktop, sheet, [&](SheetWindow& window) {
    QWidget* work = window.page(0).WidgetOf("work");
    work->setFocus(Qt::TabFocusReason);
    QTest::keyClick(work, Qt::Key_Return);
    EXPECT_EQ(worked, 1);
    EXPECT_FALSE(sheet.ended());
    window.okButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(window.okButton(), Qt::Key_Return);
    EXPECT_TRUE(sheet.ended());
    if (!sheet.ended()) desktop.gate().Run([&] { sheet.End(); });
  });
  EXPECT_EQ(std::count(sheet.log.begin(), sheet.log.end(), "General:ok"), 1);
}

// The About box asks the router before it is on the screen: a box shown
// meanwhile (a time-out) stands over the sheet, not over a window that has
// no place yet.
TEST(QtDesktopTest, ABoxFromADialogNotYetShownStandsOverTheWindowBeneath) {
  class AsksFirst : public Dialog {
   public:
    using Dialog::Dialog;
    void Opened() override { desktop().MessageBox("version\r\n", "Error"); }
  };
  QtDesktop desktop;
  ProbeSheet sheet(desktop, true);
  AsksFirst about(desktop, Form::Parse("form A \"About\"\nbutton ok \"OK\" row=0 col=0\n"));
  QWidget* sheetParent = nullptr;
  QWidget* boxParent = nullptr;
  QWidget* aboutParent = nullptr;
  sheet.first.form()["work"].onClick = [&] { desktop.RunModal(about); };
  desktop.SetShownObserver([&](const QtDesktop::Shown& shown) {
    switch (shown.kind) {
      case QtDesktop::WindowKind::kSheet:
        sheetParent = shown.window;
        QTimer::singleShot(0, shown.window, [&] {
          qobject_cast<QPushButton*>(desktop.sheetWindow()->page(0).WidgetOf("work"))->click();
          desktop.gate().Run([&] { sheet.End(); });
        });
        break;
      case QtDesktop::WindowKind::kMessage: {
        auto* box = static_cast<QMessageBox*>(shown.window);
        boxParent = box->parentWidget();
        QTimer::singleShot(0, box, [box] { box->button(QMessageBox::Ok)->click(); });
        break;
      }
      case QtDesktop::WindowKind::kModal:
        aboutParent = shown.window->parentWidget();
        desktop.gate().Run([&] { about.Close(kOk); });
        break;
      default:
        break;
    }
  });
  desktop.RunSheet(sheet);
  ASSERT_NE(sheetParent, nullptr);
  EXPECT_EQ(boxParent, sheetParent);
  EXPECT_EQ(aboutParent, sheetParent);
}

TEST(QtDesktopTest, WaysOfEndingTheSheet) {
  enum class End { kOkButton, kCancelButton, kCloseBox, kEscape };
  struct Case {
    const char* name;
    bool cancelToClose;
    End end;
    bool okStepsRun;
  };
  const Case cases[] = {
      {"OK button", false, End::kOkButton, true},
      {"Cancel button", false, End::kCancelButton, false},
      {"Escape while Cancel works", false, End::kEscape, false},
      {"close box while Cancel works", false, End::kCloseBox, false},
      // Once changes cannot be cancelled, the close box closes as Close does,
      // so the save on close is never skipped.
      {"close box after NoLongerCancellable", true, End::kCloseBox, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QtDesktop desktop;
    ProbeSheet sheet(desktop, c.cancelToClose);
    RunSheetWith(desktop, sheet, [&](SheetWindow& window) {
      EXPECT_EQ(window.cancelButton()->isHidden(), c.cancelToClose);
      switch (c.end) {
        case End::kOkButton:
          window.okButton()->click();
          break;
        case End::kCancelButton:
          window.cancelButton()->click();
          break;
        case End::kCloseBox:
          window.close();
          break;
        case End::kEscape:
          QTest::keyClick(&window, Qt::Key_Escape);
          break;
      }
      EXPECT_TRUE(sheet.ended());
    });
    const bool okRan =
        std::find(sheet.log.begin(), sheet.log.end(), "General:ok") != sheet.log.end();
    EXPECT_EQ(okRan, c.okStepsRun);
  }
}

TEST(QtDesktopTest, PageTimerDueDuringAWaitFiresOnceAfterTheHandler) {
  QtDesktop desktop;
  ProbeSheet sheet(desktop, true);
  ProbePage& page = sheet.first;
  bool heldDuringWait = false;
  int depthInTimer = -1;
  page.form()["work"].onClick = [&] {
    desktop.StartTimer(page, 5);
    // Wait as the platform does, until the timer has come due at least
    // once; the deadline only keeps a broken build from hanging.
    const QDeadlineTimer guard(10000);
    while (!desktop.TimerPending(page) && !guard.hasExpired()) desktop.waitHook().DuringWait();
    heldDuringWait = desktop.TimerPending(page);
    page.form()["work"].label = "Worked";
  };
  page.onTimer = [&] {
    depthInTimer = desktop.gate().depth();
    desktop.StopTimer(page);
    sheet.End();
  };
  RunSheetWith(desktop, sheet, [&](SheetWindow& window) {
    auto* work = qobject_cast<QPushButton*>(window.page(0).WidgetOf("work"));
    ASSERT_NE(work, nullptr);
    work->click();
    EXPECT_EQ(work->text(), "Worked");
    EXPECT_EQ(std::count(sheet.log.begin(), sheet.log.end(), "General:timer"), 0);
  });
  EXPECT_TRUE(heldDuringWait);
  EXPECT_EQ(std::count(sheet.log.begin(), sheet.log.end(), "General:timer"), 1);
  EXPECT_EQ(depthInTimer, 1);
}

TEST(QtDesktopTest, TheBusyCursorShowsDuringAWaitAndNotWhileAskingOrAfter) {
  QtDesktop desktop;
  ProbeSheet sheet(desktop, true);
  ProbePage& page = sheet.first;
  std::vector<bool> busy;  // during the wait, in the box, in the wait after it
  page.form()["work"].onClick = [&] {
    desktop.waitHook().DuringWait();
    busy.push_back(QGuiApplication::overrideCursor() != nullptr &&
                   QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor);
    desktop.MessageBox("Routers answer", "Complete");
    desktop.waitHook().DuringWait();
    busy.push_back(QGuiApplication::overrideCursor() != nullptr);
  };
  desktop.SetShownObserver([&](const QtDesktop::Shown& shown) {
    if (shown.kind == QtDesktop::WindowKind::kSheet) {
      qobject_cast<QPushButton*>(desktop.sheetWindow()->page(0).WidgetOf("work"))->click();
      EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
      sheet.End();
    }
    if (shown.kind != QtDesktop::WindowKind::kMessage) return;
    busy.push_back(QGuiApplication::overrideCursor() != nullptr);
    auto* box = qobject_cast<QMessageBox*>(shown.window);
    QTimer::singleShot(0, box, [box] { box->button(QMessageBox::Ok)->click(); });
  });
  desktop.RunSheet(sheet);
  EXPECT_EQ(busy, (std::vector<bool>{true, false, true}));
}

TEST(QtDesktopTest, ThePageBeingReadSaysSoInTheSheetsStatus) {
  QtDesktop desktop;
  ProbeSheet sheet(desktop, true);
  QString during;
  sheet.second.onInit = [&] { during = desktop.sheetWindow()->status()->text(); };
  RunSheetWith(desktop, sheet, [&](SheetWindow& window) {
    EXPECT_TRUE(window.status()->text().isEmpty());
    window.tabs()->setCurrentIndex(1);
    EXPECT_TRUE(window.status()->text().isEmpty());
    sheet.End();
  });
  EXPECT_EQ(during, SheetWindow::kReadingText);
}

// Presses `id` in the dialog's window from inside that window's own loop.
void ClickLater(QtDesktop& desktop, Dialog& dialog, const char* id) {
  FormWindow* window = desktop.WindowOf(dialog);
  ASSERT_NE(window, nullptr);
  QTimer::singleShot(0, window, [window, id] {
    qobject_cast<QPushButton*>(window->renderer().WidgetOf(id))->click();
  });
}

// Ends a hung run loudly instead of stalling the suite.
class Watchdog {
 public:
  Watchdog() {
    timer_.callOnTimeout([] {
      std::fprintf(stderr, "QtDesktopTest: a loop did not end\n");
      std::abort();
    });
    timer_.start(30000);
  }

 private:
  QTimer timer_;
};

bool BusyCursorShown() {
  return QGuiApplication::overrideCursor() != nullptr &&
         QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
}

// A dialog opened from a page's handler (About, Inbound, Multiple PVC) runs
// its loop while that handler is on the stack: once its first read is done
// it waits for the person with the normal cursor, and its own handlers that
// wait show the busy cursor only while they wait.
TEST(QtDesktopTest, TheCursorIsNormalWhileADialogOpenedFromAHandlerWaitsForThePerson) {
  Watchdog watchdog;
  QtDesktop desktop;
  ProbeSheet sheet(desktop, true);
  // In order: the dialog's first read, the dialog on the screen, its
  // button's wait, after that button.
  std::vector<bool> busy;
  ProbePage about(desktop, "About", sheet.log);
  about.form()["work"].onClick = [&] {
    desktop.waitHook().DuringWait();
    busy.push_back(BusyCursorShown());
  };
  about.onInit = about.form()["work"].onClick;
  sheet.first.form()["work"].onClick = [&] {
    desktop.waitHook().DuringWait();
    desktop.RunModal(about);
  };
  desktop.SetShownObserver([&](const QtDesktop::Shown& shown) {
    if (shown.kind == QtDesktop::WindowKind::kSheet) {
      QTimer::singleShot(0, shown.window, [&] {
        qobject_cast<QPushButton*>(desktop.sheetWindow()->page(0).WidgetOf("work"))->click();
        desktop.gate().Run([&] { sheet.End(); });
      });
    } else if (shown.kind == QtDesktop::WindowKind::kModal) {
      busy.push_back(BusyCursorShown());
      QTimer::singleShot(0, shown.window, [&] {
        auto* window = desktop.WindowOf(about);
        qobject_cast<QPushButton*>(window->renderer().WidgetOf("work"))->click();
        busy.push_back(BusyCursorShown());
        desktop.gate().Run([&] { about.Close(kOk); });
      });
    }
  });
  desktop.RunSheet(sheet);
  EXPECT_EQ(busy, (std::vector<bool>{true, false, true, false}));
  EXPECT_FALSE(BusyCursorShown());
}

TEST(QtDesktopTest, ADialogEndedInsideANestedLoopEndsOnlyItsOwnLoop) {
  struct Case {
    const char* name;
    bool innerEndsOuter;  // the inner dialog's button ends both dialogs
  };
  for (const Case& c : {Case{"inner ends itself", false}, Case{"inner ends both", true}}) {
    SCOPED_TRACE(c.name);
    Watchdog watchdog;
    QtDesktop desktop;
    const char* kForm = "form D \"D\"\nbutton go \"Go\" row=0 col=0\n";
    Dialog outer(desktop, Form::Parse(kForm)), inner(desktop, Form::Parse(kForm));
    int innerResult = 0;
    bool outerOpenAfterInner = false;
    bool innerShown = false;
    outer.form()["go"].onClick = [&] {
      // The first press opens the inner dialog, a second one ends this one.
      if (innerShown) return outer.Close(3);
      innerShown = true;
      innerResult = desktop.RunModal(inner);
      outerOpenAfterInner = !outer.ended() && desktop.WindowOf(outer) != nullptr;
      if (!outer.ended()) ClickLater(desktop, outer, "go");
    };
    inner.form()["go"].onClick = [&] {
      inner.Close(7);
      if (c.innerEndsOuter) outer.Close(9);
    };
    desktop.SetShownObserver([&](const QtDesktop::Shown& shown) {
      if (shown.kind == QtDesktop::WindowKind::kModal) ClickLater(desktop, *shown.dialog, "go");
    });
    EXPECT_EQ(desktop.RunModal(outer), c.innerEndsOuter ? 9 : 3);
    EXPECT_EQ(innerResult, 7);
    EXPECT_EQ(outerOpenAfterInner, !c.innerEndsOuter);
    EXPECT_EQ(desktop.WindowOf(inner), nullptr);
    EXPECT_EQ(desktop.WindowOf(outer), nullptr);
  }
}

// A background refresh (a page timer that only reads again) lets the person
// act: each act (a click, a key, a tab change, the close box) is held, asks
// the refresh's waits to end, and runs once the refresh has returned, never
// inside it; the cursor stays normal meanwhile.
TEST(QtDesktopTest, APersonsActEndsABackgroundRefreshAndRunsRightAfterIt) {
  enum class Act { kClick, kEnter, kTab, kCloseBox };
  struct Case {
    const char* name;
    Act act;
    const char* after;  // the record the act leaves once it has run
  };
  const Case cases[] = {
      {"click", Act::kClick, "work"},
      {"Enter on the focused button", Act::kEnter, "work"},
      {"tab change", Act::kTab, "Second:active"},
      {"close box", Act::kCloseBox, "General:ok"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Watchdog watchdog;
    QtDesktop desktop;
    ProbeSheet sheet(desktop, true);
    ProbePage& page = sheet.first;
    page.background = true;
    bool inRefresh = false, busyDuring = true, cancelled = false;
    int workDepth = -1;
    page.form()["work"].onClick = [&] {
      sheet.log.push_back(inRefresh ? "work inside the refresh" : "work");
      workDepth = desktop.gate().depth();
    };
    page.onTimer = [&] {
      inRefresh = true;
      // The refresh's waits, as the platform runs them, until asked to end.
      const QDeadlineTimer guard(10000);
      while (!desktop.waitHook().CancelRequested() && !guard.hasExpired()) {
        desktop.waitHook().DuringWait();
        busyDuring = busyDuring && BusyCursorShown();
      }
      cancelled = desktop.waitHook().CancelRequested();
      sheet.log.push_back("refresh ends");
      inRefresh = false;
      desktop.StartTimer(page, 60000);
    };
    RunSheetWith(desktop, sheet, [&](SheetWindow& window) {
      auto* work = qobject_cast<QPushButton*>(window.page(0).WidgetOf("work"));
      QTimer::singleShot(0, &window, [&, work] {
        switch (c.act) {
          case Act::kClick:
            QTest::mouseClick(work, Qt::LeftButton);
            break;
          case Act::kEnter:
            work->setFocus(Qt::TabFocusReason);
            QTest::keyClick(work, Qt::Key_Return);
            break;
          case Act::kTab: {
            QTabBar* bar = window.tabs()->tabBar();
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
            break;
          }
          case Act::kCloseBox:
            window.close();
            break;
        }
      });
      desktop.StartTimer(page, 60000);
      busyDuring = false;
      ASSERT_TRUE(desktop.FireTimerNow(page));
      EXPECT_FALSE(desktop.waitHook().CancelRequested());
      if (!sheet.ended()) desktop.gate().Run([&] { sheet.End(); });
    });
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(busyDuring);
    const auto ends = std::find(sheet.log.begin(), sheet.log.end(), "refresh ends");
    const auto after = std::find(sheet.log.begin(), sheet.log.end(), c.after);
    ASSERT_NE(ends, sheet.log.end());
    EXPECT_NE(after, sheet.log.end());
    EXPECT_LT(ends, after);
    EXPECT_EQ(std::count(sheet.log.begin(), sheet.log.end(), "work inside the refresh"), 0);
    if (c.act == Act::kClick || c.act == Act::kEnter) {
      EXPECT_EQ(workDepth, 1);
    }
  }
}

// A page with input that only changes the form (a box, a list, two radio
// buttons without handlers) beside a button that works.
class LocalInputPage : public Page {
 public:
  explicit LocalInputPage(Desktop& desktop)
      : Page(desktop, Form::Parse("form L \"Local\"\n"
                                  "edit note \"Note:\" row=0 col=0\n"
                                  "group mode \"Mode\" row=1 col=0\n"
                                  "radio modeA \"A\" group=mode row=0 col=0\n"
                                  "radio modeB \"B\" group=mode row=1 col=0\n"
                                  "list rows \"\" row=3 col=0 columns=\"Name\"\n"
                                  "button work \"Work\" row=4 col=0\n")) {
    form()["rows"].rows = {{"one"}, {"two"}};
  }
  void TimerTick() override {
    if (onTimer) onTimer();
  }
  bool TimerIsBackground() const override { return true; }
  std::function<void()> onTimer;
};

class LocalInputSheet : public Sheet {
 public:
  explicit LocalInputSheet(Desktop& desktop) : Sheet(desktop, "Quorvik"), page(desktop) {
    AddPage(page);
  }
  LocalInputPage page;
};

// During a background refresh, typing in a box, picking a radio button and
// selecting a row reach the form at once and do not end the refresh; a
// click on a button that works ends it, runs right after it, and the
// refresh starts again as soon as that click has run.
TEST(QtDesktopTest, InputThatNeedsNoRouterReachesTheFormDuringARefresh) {
  Watchdog watchdog;
  QtDesktop desktop;
  LocalInputSheet sheet(desktop);
  LocalInputPage& page = sheet.page;
  std::vector<std::string> log;
  int refreshes = 0;
  std::string noteDuring;
  bool pickedDuring = false;
  std::set<int> selectedDuring;
  page.form()["work"].onClick = [&] { log.push_back("work"); };
  FormRenderer* renderer = nullptr;
  page.onTimer = [&] {
    ++refreshes;
    log.push_back("refresh " + std::to_string(refreshes));
    if (refreshes == 1) {
      auto* note = qobject_cast<QLineEdit*>(renderer->WidgetOf("note"));
      auto* modeB = qobject_cast<QAbstractButton*>(renderer->WidgetOf("modeB"));
      auto* rows = qobject_cast<QTreeWidget*>(renderer->WidgetOf("rows"));
      QTimer::singleShot(0, note, [&, note, modeB, rows] {
        note->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(note, "hi");
        QTest::mouseClick(modeB, Qt::LeftButton, {}, QPoint(6, modeB->height() / 2));
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                          rows->visualItemRect(rows->topLevelItem(1)).center());
      });
      // The refresh's waits, as the platform runs them: the input above
      // comes meanwhile and asks nothing to end.
      for (int i = 0; i < 50 && !desktop.waitHook().CancelRequested(); ++i) {
        desktop.waitHook().DuringWait();
      }
      EXPECT_FALSE(desktop.waitHook().CancelRequested());
      noteDuring = page.form()["note"].text;
      pickedDuring = page.form()["modeB"].checked;
      selectedDuring = page.form()["rows"].selected;
      // Then a click on the button that works: it ends the refresh.
      auto* work = qobject_cast<QPushButton*>(renderer->WidgetOf("work"));
      QTimer::singleShot(0, work, [work] { QTest::mouseClick(work, Qt::LeftButton); });
      const QDeadlineTimer guard(10000);
      while (!desktop.waitHook().CancelRequested() && !guard.hasExpired()) {
        desktop.waitHook().DuringWait();
      }
      EXPECT_TRUE(desktop.waitHook().CancelRequested());
      log.push_back("refresh cut");
      desktop.StartTimer(page, 60000);
    } else {
      desktop.gate().Run([&] { sheet.End(); });
    }
  };
  RunSheetWith(desktop, sheet, [&](SheetWindow& window) {
    renderer = &window.page(0);
    QTimer::singleShot(0, &window, [&] {
      desktop.StartTimer(page, 60000);
      ASSERT_TRUE(desktop.FireTimerNow(page));
    });
  });
  EXPECT_EQ(noteDuring, "hi");
  EXPECT_TRUE(pickedDuring);
  EXPECT_EQ(selectedDuring, std::set<int>{1});
  // The second refresh came at once after the click, not a minute later.
  EXPECT_EQ(log, (std::vector<std::string>{"refresh 1", "refresh cut", "work", "refresh 2"}));
}

// The person's input still reaches a box that a background refresh shows
// (its failure): the box is a wait for the person, not the refresh's.
TEST(QtDesktopTest, ABoxShownByABackgroundRefreshTakesThePersonsInput) {
  Watchdog watchdog;
  QtDesktop desktop;
  ProbeSheet sheet(desktop, true);
  ProbePage& page = sheet.first;
  page.background = true;
  bool cancelledAfterBox = true;
  page.onTimer = [&] {
    desktop.MessageBox("The router no longer answers.", "Error");
    cancelledAfterBox = desktop.waitHook().CancelRequested();
  };
  desktop.SetShownObserver([&](const QtDesktop::Shown& shown) {
    if (shown.kind == QtDesktop::WindowKind::kSheet) {
      QTimer::singleShot(0, shown.window, [&] {
        desktop.StartTimer(page, 60000);
        desktop.FireTimerNow(page);
        desktop.gate().Run([&] { sheet.End(); });
      });
    } else if (shown.kind == QtDesktop::WindowKind::kMessage) {
      auto* box = qobject_cast<QMessageBox*>(shown.window);
      QTimer::singleShot(
          0, box, [box] { QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton); });
    }
  });
  desktop.RunSheet(sheet);
  EXPECT_FALSE(cancelledAfterBox);
  EXPECT_EQ(std::count(sheet.log.begin(), sheet.log.end(), "General:timer"), 1);
}

// An OK step that keeps the sheet open (a failed save, and the person chose
// to stay) leaves it on the screen, the page that was active active again,
// whether Close was pressed or the close box; the next Close ends it.
TEST(QtDesktopTest, AnOkStepThatKeepsTheSheetOpenLeavesItOnTheScreen) {
  for (const bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox ? "close box" : "Close");
    Watchdog watchdog;
    QtDesktop desktop;
    ProbeSheet sheet(desktop, true);
    int oks = 0;
    sheet.first.onOk = [&] {
      if (++oks == 1) sheet.KeepOpen();
    };
    bool openAfterFirst = false;
    std::vector<std::string> afterFirst;
    RunSheetWith(desktop, sheet, [&](SheetWindow& window) {
      window.tabs()->setCurrentIndex(1);
      const std::size_t before = sheet.log.size();
      if (closeBox) {
        window.close();
      } else {
        window.okButton()->click();
      }
      openAfterFirst = !sheet.ended() && window.isVisible();
      afterFirst.assign(sheet.log.begin() + static_cast<std::ptrdiff_t>(before), sheet.log.end());
      window.okButton()->click();
    });
    EXPECT_TRUE(openAfterFirst);
    EXPECT_EQ(afterFirst, (std::vector<std::string>{"Second:kill", "General:ok", "Second:active"}));
    EXPECT_TRUE(sheet.ended());
    EXPECT_EQ(sheet.log.back(), "Second:ok");
  }
}

// The factory-default run's shape: a menu command asks, shows the Wait
// window, waits (a page timer comes due meanwhile), tells the outcome and
// ends the sheet, all inside nested message-box loops. The sheet's loop
// ends when the command returns, and the held timer never fires on a page
// whose sheet is gone.
TEST(QtDesktopTest, SheetEndedInsideNestedBoxesEndsItsLoopAndDropsHeldTimers) {
  Watchdog watchdog;
  QtDesktop desktop;
  VirtualClock clock;
  ProbeSheet sheet(desktop, true);
  ProbePage& page = sheet.first;
  bool timerHeld = false, waitGoneAtTheEnd = false;
  page.form()["work"].onClick = [&] {
    desktop.StartTimer(page, 5);
    if (!desktop.AskYesNo("Do you want to load default factory settings?", "Help")) return;
    WaitWindow wait(desktop, clock);
    wait.ResetProgress();
    wait.Show();
    const QDeadlineTimer guard(10000);
    while (!desktop.TimerPending(page) && !guard.hasExpired()) desktop.waitHook().DuringWait();
    timerHeld = desktop.TimerPending(page);
    wait.StepProgress();
    wait.Destroy();
    waitGoneAtTheEnd = desktop.WindowOf(wait) == nullptr;
    desktop.MessageBox("Default factory settings are loaded successfully.", "Config Success");
    sheet.End();
  };
  desktop.SetShownObserver([&](const QtDesktop::Shown& shown) {
    using Kind = QtDesktop::WindowKind;
    if (shown.kind == Kind::kSheet) {
      QTimer::singleShot(0, shown.window, [&] {
        qobject_cast<QPushButton*>(desktop.sheetWindow()->page(0).WidgetOf("work"))->click();
      });
    } else if (shown.kind == Kind::kQuestion || shown.kind == Kind::kMessage) {
      auto* box = static_cast<QMessageBox*>(shown.window);
      const QMessageBox::StandardButton press =
          shown.kind == Kind::kQuestion ? QMessageBox::Yes : QMessageBox::Ok;
      QTimer::singleShot(0, box, [box, press] { box->button(press)->click(); });
    }
  });
  desktop.RunSheet(sheet);
  EXPECT_TRUE(sheet.ended());
  EXPECT_EQ(desktop.sheetWindow(), nullptr);
  EXPECT_TRUE(timerHeld);
  EXPECT_TRUE(waitGoneAtTheEnd);
  EXPECT_FALSE(desktop.TimerSet(page));
  // Whatever the run left posted gets its turn now: no timer reaches the page.
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(std::count(sheet.log.begin(), sheet.log.end(), "General:timer"), 0);
  // The OK steps belong to Close: ending the sheet skips them.
  EXPECT_EQ(std::count(sheet.log.begin(), sheet.log.end(), "General:ok"), 0);
}

}  // namespace
}  // namespace quorvik

namespace quorvik {
namespace {

// Where Tab has put the keyboard focus looks different from the default
// button: Enter presses the focused button, so a person must tell the two
// apart.
TEST(QtStyleTest, KeyboardFocusOnAButtonIsDrawnUnlikeTheDefaultButton) {
  QPushButton button(QStringLiteral("Cancel"));
  button.resize(button.sizeHint().expandedTo(QSize(88, 28)));
  const auto draw = [&](QStyle::State state, QStyleOptionButton::ButtonFeatures features,
                        const QStyle* style = nullptr) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.state = QStyle::State_Enabled | QStyle::State_Raised | state;
    option.features = features;
    QImage image(button.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    (style ? style : button.style())
        ->drawControl(QStyle::CE_PushButton, &option, &painter, &button);
    return image;
  };
  const auto* proxy = qobject_cast<const QProxyStyle*>(QApplication::style());
  ASSERT_NE(proxy, nullptr);
  const QImage plain = draw({}, QStyleOptionButton::None);
  const QImage byDefault = draw({}, QStyleOptionButton::DefaultButton);
  const QImage focused =
      draw(QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange, QStyleOptionButton::None);
  EXPECT_NE(focused, plain);
  EXPECT_NE(focused, byDefault);
  // The mark is this front end's own, on top of what the platform draws.
  EXPECT_NE(focused, draw(QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange,
                          QStyleOptionButton::None, proxy->baseStyle()));
}

}  // namespace
}  // namespace quorvik
