#pragma once

namespace yanzhou::forms {

// A rectangle on the desktop, in the units the front end places windows in.
struct ScreenRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  bool operator==(const ScreenRect&) const = default;
};

struct ScreenPoint {
  int x = 0;
  int y = 0;

  bool operator==(const ScreenPoint&) const = default;
};

// Where the top-left corner of a window of `width` × `height` (its frame included) goes when
// it is centred over `over` (a screen's work area, or the window it belongs to): moved as
// little as needed to lie wholly in `workArea`, the work area of the screen that shows it.
// Where the window is wider or taller than the work area, it starts at the work area's left
// or top edge, so its title bar and menu stay within reach; the window keeps its size.
ScreenPoint PlaceWhollyOnScreen(const ScreenRect& over, int width, int height,
                                const ScreenRect& workArea);

}  // namespace yanzhou::forms
