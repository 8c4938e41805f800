/*
 * Converts Qt rectangles for the toolkit-free placement calculation and moves the window to the
 * point it returns.
 */
#include "ui/qt/window_place.h"

#include "forms/window_placement.h"

namespace yanzhou::ui {

namespace {

// Passes width and height, not right() and bottom(), which in QRect lie one short of left + width
// and top + height.
forms::ScreenRect ScreenRectOf(const QRect& rect) {
  return {rect.left(), rect.top(), rect.width(), rect.height()};
}

}  // namespace

void PlaceWhollyOnScreen(QWidget& window, const QRect& over, const QRect& workArea) {
  const QSize size = window.frameGeometry().size();
  const forms::ScreenPoint at = forms::PlaceWhollyOnScreen(ScreenRectOf(over), size.width(),
                                                           size.height(), ScreenRectOf(workArea));
  window.move(at.x, at.y);
}

}  // namespace yanzhou::ui
