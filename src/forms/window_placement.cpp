#include "forms/window_placement.h"

#include <algorithm>

namespace yanzhou::forms {

namespace {

// One axis: centred over [overStart, overStart + overLength), kept in the work area's span.
int PlaceOnAxis(int overStart, int overLength, int length, int workStart, int workLength) {
  const int centred = overStart + (overLength - length) / 2;
  if (length >= workLength) return workStart;
  return std::clamp(centred, workStart, workStart + workLength - length);
}

}  // namespace

ScreenPoint PlaceWhollyOnScreen(const ScreenRect& over, int width, int height,
                                const ScreenRect& workArea) {
  return {PlaceOnAxis(over.left, over.width, width, workArea.left, workArea.width),
          PlaceOnAxis(over.top, over.height, height, workArea.top, workArea.height)};
}

}  // namespace yanzhou::forms
