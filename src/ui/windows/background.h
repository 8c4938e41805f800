#pragma once

#include <windows.h>

#include <string>

#include "ui/windows/gdi_object.h"

namespace yanzhou::ui {

// The main window's wood background, built into the program as a JPEG picture and decoded
// with Windows' own imaging component, scaled to width × height. Empty if it cannot be
// decoded; the window then shows its plain background colour.
GdiObject<HBITMAP> BackgroundPicture(int width, int height);

// A bitmap file decoded the same way, for the picture window. Empty with the system's message
// in `failure` if it cannot be read as a picture.
GdiObject<HBITMAP> PictureFromFile(const std::wstring& path, int width, int height,
                                   std::wstring& failure);

// Draws a bitmap over the whole of `area`.
void DrawPicture(HDC context, HBITMAP picture, const RECT& area);

}  // namespace yanzhou::ui
