#pragma once

#include <windows.h>

#include <string>

namespace yanzhou::ui {

// What Ctrl+C in a box puts on the clipboard: its caption, text and button between dashed
// lines, as a system message box gives them, so that a user can paste a message whole.
std::wstring BoxCopyText(const std::wstring& caption, const std::wstring& text,
                         const std::wstring& button);
// Puts a text on the clipboard in place of what was there; false if the clipboard could not
// be had (another program holds it open).
bool PutOnClipboard(HWND owner, const std::wstring& text);
// Ctrl+C on `control` (the box's button, which has the focus) copies the whole box: it sends
// WM_COPY to `box`.
void CopyBoxOnCtrlC(HWND control, HWND box);
// The line breaks of a text as an edit control takes them: CR LF.
std::wstring WithCrLf(const std::wstring& text);

}  // namespace yanzhou::ui
