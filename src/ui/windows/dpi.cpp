/*
 * Turns layout pixels into real ones for a window's DPI and finds where a window of a given size
 * should stand. The placing functions expect a size that is already scaled, and leave the
 * arithmetic to forms::PlaceWhollyOnScreen, converting between a RECT's edges and its left, top,
 * width and height on the way.
 */
#include "ui/windows/dpi.h"

#include "forms/window_placement.h"

namespace yanzhou::ui {

Dpi DpiOf(HWND window) {
  // GetDpiForWindow gives 0 for an invalid handle, which Dpi turns into 96.
  return Dpi(GetDpiForWindow(window));
}

void PlaceControl(HWND control, const Dpi& dpi, int left, int top, int width, int height) {
  SetWindowPos(control, nullptr, dpi(left), dpi(top), dpi(width), dpi(height),
               SWP_NOZORDER | SWP_NOACTIVATE);
}

SIZE WindowSizeForClient(HWND window, const Dpi& dpi, int width, int height) {
  RECT frame{0, 0, dpi(width), dpi(height)};
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
  const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
  // A child window keeps its control id where a top-level window keeps its menu, so GetMenu is
  // asked only when WS_CHILD is absent.
  const bool hasMenu = (style & WS_CHILD) == 0 && GetMenu(window) != nullptr;
  AdjustWindowRectExForDpi(&frame, style, hasMenu, exStyle, dpi.Value());
  return {frame.right - frame.left, frame.bottom - frame.top};
}

namespace {

forms::ScreenRect ScreenRectOf(const RECT& rect) {
  return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

RECT WorkAreaOf(HMONITOR monitor) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  GetMonitorInfoW(monitor, &info);
  return info.rcWork;
}

POINT PlacedOver(const RECT& over, SIZE size, const RECT& workArea) {
  const forms::ScreenPoint at =
      forms::PlaceWhollyOnScreen(ScreenRectOf(over), size.cx, size.cy, ScreenRectOf(workArea));
  return {at.x, at.y};
}

}  // namespace

POINT CentredOnScreen(HWND beside, SIZE size) {
  HMONITOR monitor = beside != nullptr ? MonitorFromWindow(beside, MONITOR_DEFAULTTOPRIMARY)
                                       : MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY);
  const RECT workArea = WorkAreaOf(monitor);
  // The work area is both what is centred over and the limit to stay within.
  return PlacedOver(workArea, size, workArea);
}

POINT CentredOver(HWND over, SIZE size) {
  RECT area{};
  GetWindowRect(over, &area);
  return PlacedOver(area, size, WorkAreaOf(MonitorFromWindow(over, MONITOR_DEFAULTTONEAREST)));
}

}  // namespace yanzhou::ui
