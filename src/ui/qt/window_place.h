#pragma once

#include <QRect>
#include <QWidget>

namespace yanzhou::ui {

// Moves a top-level window so that it stands centred over `over` and wholly on the work area
// of the screen that shows `over`; from that area's top-left corner where the window is
// larger, so its title bar and menu stay within reach. Before the window is first shown its
// frame is not known yet: the frame's top-left corner is still what is placed, so the title
// bar is on the screen.
void PlaceWhollyOnScreen(QWidget& window, const QRect& over, const QRect& workArea);

}  // namespace yanzhou::ui
