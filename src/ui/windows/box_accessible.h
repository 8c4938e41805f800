#pragma once

#include <ole2.h>
#include <oleacc.h>
#include <windows.h>

#include <optional>
#include <string>

#include "ui/windows/uia_api.h"

namespace yanzhou::ui {

// A message box of the program towards screen readers: the system reads its own MessageBox as
// an alert with its text, and so is this one read. It answers WM_GETOBJECT with an
// IAccessible of role alert for its client area and a UI Automation provider of a dialog
// window, both named by the box's message, and tells readers when it is shown. Its button
// and text are system controls, which the system's proxies read.
std::optional<LRESULT> AnswerBoxObject(HWND box, WPARAM wParam, LPARAM lParam);
// The box is on the screen: readers hear an alert.
void TellReadersBoxShown(HWND box);
// The box is being destroyed: readers let go of its provider.
void BoxObjectsGone(HWND box);

// The message a box shows, as readers get it: the text of its text control.
std::wstring BoxMessage(HWND box);

// The objects handed out, each made with one reference.
IAccessible* NewBoxAccessible(HWND box);
IRawElementProviderSimple* NewBoxProvider(HWND box);

}  // namespace yanzhou::ui
