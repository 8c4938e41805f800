#include "ui/windows/form_font.h"

#include <string>

#include "forms/form_layout.h"

namespace yanzhou::ui {

GdiObject<HFONT> FormFont(const Dpi& dpi) {
  const std::u16string_view face = forms::layout::kFontFace;
  const std::wstring faceName(face.begin(), face.end());
  return GdiObject<HFONT>(CreateFontW(-dpi(forms::layout::kFontPixelHeight), 0, 0, 0, FW_NORMAL,
                                      FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                      DEFAULT_PITCH | FF_DONTCARE, faceName.c_str()));
}

GdiObject<HFONT> MessageFont(const Dpi& dpi) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (!SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0,
                                  dpi.Value())) {
    return FormFont(dpi);
  }
  return GdiObject<HFONT>(CreateFontIndirectW(&metrics.lfMessageFont));
}

namespace {

BOOL CALLBACK SetFontOf(HWND control, LPARAM font) {
  SendMessageW(control, WM_SETFONT, static_cast<WPARAM>(font), TRUE);
  // TRUE keeps EnumChildWindows going; FALSE would leave the remaining controls in their old font.
  return TRUE;
}

}  // namespace

void ApplyFont(HWND window, HFONT font) {
  SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  EnumChildWindows(window, SetFontOf, reinterpret_cast<LPARAM>(font));
}

}  // namespace yanzhou::ui
