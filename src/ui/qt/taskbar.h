#pragma once

class QWidget;

namespace yanzhou::ui {

// Keeps a window of the program out of the taskbar and the pager, so that only the main
// window stands there. Call it while the window is hidden, before each showing: the window
// manager drops the hint whenever the window is withdrawn. Does nothing off X11.
void KeepOutOfTaskbar(QWidget& window);

}  // namespace yanzhou::ui
