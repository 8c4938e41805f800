#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace yanzhou::ui {

// The program keeps text as UTF-16 code units; so does Windows, in wchar_t.
inline std::wstring Wide(std::u16string_view text) {
  return std::wstring(text.begin(), text.end());
}
inline std::u16string FromWide(std::wstring_view text) {
  return std::u16string(text.begin(), text.end());
}

// A window's or control's whole text.
std::wstring WindowText(HWND window);

// A label that grows with its text; what it covered before is painted afresh.
void SetGrowingLabelText(HWND label, const std::wstring& text);

// The width and height a label takes for its text in its font.
SIZE LabelSize(HWND label);

// Where a control stands in its parent's client area.
RECT RectInParent(HWND control);

}  // namespace yanzhou::ui
