// PlaceOnScreen: where a top-level window of this front end first appears.
//
// Centred over `anchor` (the window it belongs to), or over the screen when
// there is none, and then moved so that all of it, the title bar the window
// manager adds included, lies on the screen's available area; a window
// taller or wider than the area keeps its top left corner on it, so its
// title bar and first controls can be reached. (Qt's own centring keeps
// only the inside of the window on the screen: on a 600-pixel screen the
// sheet's title bar went off the top.)
//
// The frame is taken to be as wide as the window manager drew the frames of
// windows already shown; before any, a usual title bar and border.
#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace quorvik {

void PlaceOnScreen(QWidget& window, const QWidget* anchor);

// The rule itself: where a frame of this size goes over `anchor` (over the
// middle of `area` when the anchor is empty), kept on `area`.
QRect PlaceFrame(const QSize& frame, const QRect& anchor, const QRect& area);

}  // namespace quorvik
