#pragma once

#include <windows.h>

namespace yanzhou::ui {

// The keyboard focus of one top-level window, as a dialog keeps it: when the window is
// activated the focus goes to the control that had it when the window was last deactivated,
// or, the first time (or when that control can no longer take it), to the first control of
// the tab order. Without this the focus would stay on the frame, where no key reaches a
// control.
class FocusKeeper {
 public:
  // The window's WM_ACTIVATE; the window answers it with 0 afterwards, since the default
  // handling would put the focus on the frame.
  void Activated(HWND window, WPARAM wParam);
  // The next activation starts again at the first control of the tab order.
  void Forget() { remembered_ = nullptr; }

 private:
  HWND remembered_ = nullptr;
};

}  // namespace yanzhou::ui
