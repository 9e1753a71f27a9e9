// Where windows first appear: over the window they belong to, and with the
// whole frame, title bar first, on the screen.
#include "frontends/qt/window_placement.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "frontends/qt/form_window.h"
#include "frontends/qt/qt_desktop.h"
#include "ui/dialog.h"

namespace quorvik {
namespace {

// The frame a window manager usually adds, as the placement assumes it
// before any window has been shown with one.
constexpr int kTitle = 30, kBorder = 4;

TEST(WindowPlacementTest, TheWholeFrameLandsOnTheScreen) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  struct Case {
    const char* name;
    QSize size;
    QPoint anchorAt;  // null: no anchor
  };
  const Case cases[] = {
      {"small, over the screen", {300, 200}, {}},
      {"as tall as the screen", {area.width() / 2, area.height() - 10}, {}},
      {"over a window at the bottom right", {400, 300}, area.bottomRight() - QPoint(100, 80)},
      {"over a window at the top left", {400, 300}, area.topLeft()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget anchor;
    anchor.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    anchor.resize(160, 120);
    if (!c.anchorAt.isNull()) {
      anchor.move(c.anchorAt);
      anchor.show();
    }
    QWidget window;
    window.setFixedSize(c.size);
    PlaceOnScreen(window, c.anchorAt.isNull() ? nullptr : &anchor);
    const QRect frame(window.pos(), c.size + QSize(2 * kBorder, kTitle + kBorder));
    EXPECT_TRUE(area.contains(frame.topLeft()));
    if (frame.height() <= area.height()) {
      EXPECT_TRUE(area.contains(frame)) << frame.top() << " " << frame.bottom();
    }
    if (c.anchorAt.isNull() && frame.height() <= area.height()) {
      EXPECT_LE((frame.center() - area.center()).manhattanLength(), 2);
    }
  }
}

// The Multiple PVC dialog, the widest of the console's windows, fits a
// 1024 by 600 screen with its frame.
TEST(WindowPlacementTest, TheMultiplePvcDialogFitsA1024By600Screen) {
  QtDesktop desktop;
  Dialog dialog(desktop, Form::Load("MultiPvcDialog"));
  QSize size;
  desktop.SetShownObserver([&](const QtDesktop::Shown& shown) {
    size = shown.window->minimumSizeHint().expandedTo(shown.window->minimumSize());
    desktop.gate().Run([&] { dialog.Close(kCancel); });
  });
  desktop.RunModal(dialog);
  EXPECT_LE(size.width() + 2 * kBorder, 1024);
  EXPECT_LE(size.height() + kTitle + kBorder, 600);
}

}  // namespace
}  // namespace quorvik
