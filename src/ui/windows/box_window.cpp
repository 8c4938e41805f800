/*
 * Shows a message box as an ordinary window that does not block: Open returns while the box is
 * still up, and the caller learns of its end through two callbacks. Open creates the controls,
 * lays them out while hidden, then shows the window and moves the focus to the button. Enter, Esc
 * and the close button lead to Close, which runs `closing`, then destroys the window; OnDestroyed
 * frees the object and runs `closed` last. The boxes share one list of open windows, from which
 * Place cascades a new box off the latest one.
 */
#include "ui/windows/box_window.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "ui/windows/box_accessible.h"
#include "ui/windows/box_text.h"
#include "ui/windows/dpi.h"
#include "ui/windows/form_font.h"
#include "ui/windows/message_box.h"

namespace yanzhou::ui {
namespace {

constexpr wchar_t kClassName[] = L"YanzhouMessageBox";
constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kNarrowestBox = 160;
constexpr int kCascadeStep = 24;

// The boxes on the screen, in the order they opened.
std::vector<HWND>& OpenBoxes() {
  // Shared by the boxes without a lock, so they belong on one thread. Closing a box does not
  // remove its handle; Place sweeps out stale ones.
  static std::vector<HWND> boxes;
  return boxes;
}

// Each line as long as it is: the texts name files and folders, and a path broken inside
// itself could no longer be read, nor copied, as one.
SIZE TextSize(HWND control, HFONT font, const std::wstring& text) {
  HDC context = GetDC(control);
  // A fresh context carries the system's default font; measuring with that would give the wrong
  // size for the control.
  const HGDIOBJ previous = SelectObject(context, font);
  RECT bounds{0, 0, 0, 0};
  // DT_CALCRECT draws nothing and only sizes `bounds`. Without DT_WORDBREAK a line ends only at a
  // line break in the text.
  DrawTextW(context, text.c_str(), static_cast<int>(text.size()), &bounds,
            DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS);
  SelectObject(context, previous);
  ReleaseDC(control, context);
  return {bounds.right - bounds.left, bounds.bottom - bounds.top};
}

}  // namespace

BoxWindow::BoxWindow(const Content& content, std::function<void()> closed)
    : content_(content), closed_(std::move(closed)) {}

HWND BoxWindow::Open(const Content& content, HWND owner, std::function<void()> closed,
                     std::function<void()> closing) {
  auto* box = new BoxWindow(content, std::move(closed));  // frees itself when closed
  box->closing_ = std::move(closing);
  box->CreateNative(kClassName, content.caption.c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU,
                    WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, owner, nullptr);
  HWND window = box->Handle();
  MarkAsDialog(window);
  // A read-only edit without a frame: it looks like a label, and the text can be selected.
  box->text_ = CreateControl(L"EDIT", WithCrLf(content.text).c_str(),
                             ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL, window, -1);
  if (content.errorIcon) {
    box->icon_ = CreateControl(L"STATIC", nullptr, SS_ICON, window, -1);
    SendMessageW(box->icon_, STM_SETICON,
                 reinterpret_cast<WPARAM>(LoadIconW(nullptr, MAKEINTRESOURCEW(32513))), 0);
  }
  box->button_ = CreateControl(L"BUTTON", L"确定", BS_DEFPUSHBUTTON | WS_TABSTOP, window, IDOK);
  CopyBoxOnCtrlC(box->button_, window);
  // Before the showing, so that the box appears at its final size and place.
  box->LayOut();
  OpenBoxes().push_back(window);
  ShowWindow(window, SW_SHOW);
  SetFocus(box->button_);
  TellReadersBoxShown(window);
  // Posted rather than sent, so the test hook runs from the message loop, after Open has returned
  // the handle.
  PostMessageW(window, kBoxShownMessage, 0, 0);
  return window;
}

void BoxWindow::LayOut() {
  const Dpi dpi = DpiOf(Handle());
  // Controls do not own a font set on them, so the member must keep it as long as they draw with
  // it.
  font_ = MessageFont(dpi);
  ApplyFont(Handle(), font_.get());
  // Without margins the measured text width is the width the control needs.
  SendMessageW(text_, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
  SIZE text = TextSize(text_, font_.get(), content_.text);
  text.cx += dpi(2);  // room for the edit control's caret at the end of the longest line
  const int textLeft = dpi(kMargin) + (icon_ != nullptr ? dpi(kIconSize + kMargin) : 0);
  // A text shorter than the icon is centred beside it: unscaled, a text 16 high starts at 12 + (32
  // - 16) / 2 = 20. One 48 high would give a negative offset, so it starts at 12.
  const int textTop =
      dpi(kMargin) + (icon_ != nullptr ? std::max<int>(0, (dpi(kIconSize) - text.cy) / 2) : 0);
  const int contentHeight = std::max<int>(text.cy, icon_ != nullptr ? dpi(kIconSize) : 0);
  // With an icon and a text 60 wide this is 56 + 60 + 12 = 128, unscaled, which the minimum raises
  // to 160.
  const int width = std::max<int>(textLeft + text.cx + dpi(kMargin), dpi(kNarrowestBox));
  const int buttonTop = dpi(kMargin) + contentHeight + dpi(kMargin);
  const int height = buttonTop + dpi(kButtonHeight) + dpi(kMargin);

  if (icon_ != nullptr) {
    SetWindowPos(icon_, nullptr, dpi(kMargin), dpi(kMargin), dpi(kIconSize), dpi(kIconSize),
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  SetWindowPos(text_, nullptr, textLeft, textTop, text.cx, text.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(button_, nullptr, (width - dpi(kButtonWidth)) / 2, buttonTop, dpi(kButtonWidth),
               dpi(kButtonHeight), SWP_NOZORDER | SWP_NOACTIVATE);

  // The sizes so far are of the client area. The adjustment adds caption and frame, moving left
  // and top below zero, hence the differences taken below.
  RECT frame{0, 0, width, height};
  AdjustWindowRectExForDpi(&frame, static_cast<DWORD>(GetWindowLongPtrW(Handle(), GWL_STYLE)),
                           FALSE, static_cast<DWORD>(GetWindowLongPtrW(Handle(), GWL_EXSTYLE)),
                           dpi.Value());
  const SIZE size{frame.right - frame.left, frame.bottom - frame.top};
  const POINT at = Place(size);
  SetWindowPos(Handle(), nullptr, at.x, at.y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

POINT BoxWindow::Place(SIZE size) const {
  const POINT centred = CentredOnScreen(Handle(), size);
  std::vector<HWND>& open = OpenBoxes();
  // The box itself is dropped too, or a new layout would cascade it off its own position.
  std::erase_if(open, [this](HWND box) {
    return box == Handle() || !IsWindow(box) || !IsWindowVisible(box);
  });
  if (open.empty()) return centred;
  RECT last{};
  GetWindowRect(open.back(), &last);
  // A last box at (100, 100) puts this one at (124, 124), at an unscaled step.
  const int step = DpiOf(Handle())(kCascadeStep);
  const POINT next{last.left + step, last.top + step};
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(open.back(), MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT& work = monitor.rcWork;
  // The step goes right and down, so only those two edges are checked. A box that would cross one
  // starts again at the centre.
  const bool fits = next.x + size.cx <= work.right && next.y + size.cy <= work.bottom;
  return fits ? next : centred;
}

// The windows the box held up are let go first: Windows gives the activation back to the
// owner when the box goes only if the owner takes input by then.
void BoxWindow::Close() {
  if (std::function<void()> closing = std::move(closing_)) closing();
  // Destruction can free this object before the call returns, so nothing may touch a member after
  // Close.
  DestroyWindow(Handle());
}

LRESULT BoxWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      // No button here has IDCANCEL; it is what dialog keyboard handling sends for Esc.
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) Close();
      return 0;
    case WM_CLOSE:
      Close();
      return 0;
    case WM_ACTIVATE:
      // The button is null until Open has created it, and activation may come earlier.
      if (LOWORD(wParam) != WA_INACTIVE && button_ != nullptr) SetFocus(button_);
      return 0;
    case WM_COPY:
      PutOnClipboard(Handle(), BoxCopyText(content_.caption, content_.text, L"确定"));
      return 0;
    case WM_DPICHANGED:
      // Font, sizes and position are all worked out anew, not taken from the rectangle Windows
      // suggests in lParam.
      LayOut();
      return 0;
    case WM_GETOBJECT:
      if (const std::optional<LRESULT> answer = AnswerBoxObject(Handle(), wParam, lParam)) {
        return *answer;
      }
      break;
    case WM_DESTROY:
      BoxObjectsGone(Handle());
      break;
    case kBoxShownMessage:
      MessageBoxTestHook::Shown(Handle());
      return 0;
    default:
      break;
  }
  return NativeWindow::OnMessage(message, wParam, lParam);
}

void BoxWindow::OnDestroyed() {
  // Moved to a local because the deletion takes the member with it; the callback then runs with
  // the box wholly gone.
  std::function<void()> closed = std::move(closed_);
  delete this;
  if (closed) closed();
}

}  // namespace yanzhou::ui
