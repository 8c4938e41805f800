#include "ui/windows/dpi.h"

namespace yanzhou::ui {

Dpi DpiOf(HWND window) {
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
  const bool hasMenu = (style & WS_CHILD) == 0 && GetMenu(window) != nullptr;
  AdjustWindowRectExForDpi(&frame, style, hasMenu, exStyle, dpi.Value());
  return {frame.right - frame.left, frame.bottom - frame.top};
}

namespace {

POINT CentredIn(const RECT& area, SIZE size) {
  return {area.left + (area.right - area.left - size.cx) / 2,
          area.top + (area.bottom - area.top - size.cy) / 2};
}

}  // namespace

POINT CentredOnScreen(HWND beside, SIZE size) {
  HMONITOR monitor = beside != nullptr ? MonitorFromWindow(beside, MONITOR_DEFAULTTOPRIMARY)
                                       : MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  GetMonitorInfoW(monitor, &info);
  return CentredIn(info.rcWork, size);
}

POINT CentredOver(HWND over, SIZE size) {
  RECT area{};
  GetWindowRect(over, &area);
  return CentredIn(area, size);
}

}  // namespace yanzhou::ui
