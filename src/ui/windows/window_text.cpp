#include "ui/windows/window_text.h"

namespace yanzhou::ui {

std::wstring WindowText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(window, text.data(), length + 1);
  text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
  return text;
}

void SetGrowingLabelText(HWND label, const std::wstring& text) {
  const RECT before = RectInParent(label);
  SetWindowTextW(label, text.c_str());
  const SIZE size = LabelSize(label);
  SetWindowPos(label, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(GetParent(label), &before, TRUE);
  InvalidateRect(label, nullptr, TRUE);
}

SIZE LabelSize(HWND label) {
  const std::wstring text = WindowText(label);
  HDC context = GetDC(label);
  const HGDIOBJ previous =
      SelectObject(context, reinterpret_cast<HGDIOBJ>(SendMessageW(label, WM_GETFONT, 0, 0)));
  RECT bounds{};
  DrawTextW(context, text.c_str(), static_cast<int>(text.size()), &bounds,
            DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE);
  SelectObject(context, previous);
  ReleaseDC(label, context);
  return {bounds.right, bounds.bottom};
}

RECT RectInParent(HWND control) {
  RECT area{};
  GetWindowRect(control, &area);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&area), 2);
  return area;
}

}  // namespace yanzhou::ui
