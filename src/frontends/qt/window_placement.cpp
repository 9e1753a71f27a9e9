#include "frontends/qt/window_placement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>

namespace quorvik {
namespace {

// What the window manager adds around a window: learned from one that is
// shown with a frame, else a usual title bar and border.
QMargins FrameMargins(const QWidget& window) {
  for (const QWidget* other : QApplication::topLevelWidgets()) {
    if (other == &window || !other->isVisible()) continue;
    const QRect frame = other->frameGeometry();
    const QRect inside = other->geometry();
    if (frame == inside) continue;
    return QMargins(inside.left() - frame.left(), inside.top() - frame.top(),
                    frame.right() - inside.right(), frame.bottom() - inside.bottom());
  }
  constexpr int kTitle = 30, kBorder = 4;
  return QMargins(kBorder, kTitle, kBorder, kBorder);
}

}  // namespace

QRect PlaceFrame(const QSize& frameSize, const QRect& anchor, const QRect& area) {
  QRect frame(QPoint(), frameSize);
  frame.moveCenter(anchor.isEmpty() ? area.center() : anchor.center());
  // Right and bottom first, so that left and top win when it is too large.
  if (frame.right() > area.right()) frame.moveRight(area.right());
  if (frame.bottom() > area.bottom()) frame.moveBottom(area.bottom());
  if (frame.left() < area.left()) frame.moveLeft(area.left());
  if (frame.top() < area.top()) frame.moveTop(area.top());
  return frame;
}

void PlaceOnScreen(QWidget& window, const QWidget* anchor) {
  window.adjustSize();
  const bool over = anchor && anchor->isVisible();
  const QScreen* screen = over ? anchor->screen() : window.screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect frame =
      PlaceFrame(window.size().grownBy(FrameMargins(window)),
                 over ? anchor->frameGeometry() : QRect(), screen->availableGeometry());
  // A window's position is its frame's.
  window.move(frame.topLeft());
}

}  // namespace quorvik
