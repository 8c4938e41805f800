#pragma once

#include <windows.h>

namespace yanzhou::ui {

// A multi-line edit control takes every key, Tab included; a memo of the program lets Tab
// (and Shift+Tab) move the focus to `next` instead, as the forms' memos do, and keeps Enter
// for a line break. With only two memos in the window, each one's next is the other.
void PassTabTo(HWND memo, HWND next);

}  // namespace yanzhou::ui
