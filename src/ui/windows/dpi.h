#pragma once

#include <windows.h>

#include "forms/form_layout.h"

namespace yanzhou::ui {

inline constexpr UINT kLayoutDpi = 96;

// The forms are laid out for 96 pixels per inch; on a monitor with another DPI every size and
// position is scaled by its DPI over 96, so a window is neither tiny nor blurred on a high-DPI
// screen.
class Dpi {
 public:
  explicit Dpi(UINT value) : value_(value == 0 ? kLayoutDpi : value) {}
  UINT Value() const { return value_; }
  int operator()(int layoutPixels) const {
    return MulDiv(layoutPixels, static_cast<int>(value_), kLayoutDpi);
  }

 private:
  UINT value_;
};

// The DPI of the monitor a window is on.
Dpi DpiOf(HWND window);

// Moves a child control to its layout place, scaled.
void PlaceControl(HWND control, const Dpi& dpi, int left, int top, int width, int height);
inline void PlaceControl(HWND control, const Dpi& dpi, forms::layout::Rect place) {
  PlaceControl(control, dpi, place.left, place.top, place.width, place.height);
}

// The outer size of a top-level window whose client area is width × height layout pixels.
SIZE WindowSizeForClient(HWND window, const Dpi& dpi, int width, int height);
inline SIZE WindowSizeForClient(HWND window, const Dpi& dpi, forms::layout::Size client) {
  return WindowSizeForClient(window, dpi, client.width, client.height);
}

// Where a window of this size stands centred on the work area of the monitor of `beside`
// (the primary monitor when `beside` is null), wholly on it or from its top-left corner.
POINT CentredOnScreen(HWND beside, SIZE size);

// Where a window of this size stands centred over `over`, kept wholly on the work area of the
// monitor that shows `over` (from its top-left corner when larger).
POINT CentredOver(HWND over, SIZE size);

}  // namespace yanzhou::ui
