#pragma once

#include <windows.h>

#include "ui/windows/dpi.h"
#include "ui/windows/gdi_object.h"

namespace yanzhou::ui {

// The forms' font at its pixel height, scaled to the DPI.
GdiObject<HFONT> FormFont(const Dpi& dpi);

// The font of message boxes at this DPI.
GdiObject<HFONT> MessageFont(const Dpi& dpi);

// Gives a window and all its child controls the font.
void ApplyFont(HWND window, HFONT font);

}  // namespace yanzhou::ui
