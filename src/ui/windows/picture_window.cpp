/*
 * Shows a borderless window and paints a picture from a file into it. Show must come first,
 * because it creates and sizes the window whose client area Load uses for the bitmap. Load keeps
 * the path and the bitmap; WM_PAINT draws the bitmap, and a DPI change sizes the window anew and
 * loads the file again.
 */
#include "ui/windows/picture_window.h"

#include "ui/windows/background.h"
#include "ui/windows/dpi.h"

namespace yanzhou::ui {
namespace {

constexpr wchar_t kClassName[] = L"YanzhouPictureWindow";
constexpr int kWidth = 320;
constexpr int kHeight = 240;

}  // namespace

// Not in the taskbar: only the main window stands there. It is shown active, as a new form
// is, so that the main window, shown after it, comes over it.
void PictureWindow::Show(HWND owner) {
  if (Handle() == nullptr) {
    CreateNative(kClassName, L"customform1", WS_POPUP, WS_EX_TOOLWINDOW, owner, nullptr);
  }
  Place();
  ShowWindow(Handle(), SW_SHOW);
  UpdateWindow(Handle());
}

void PictureWindow::Place() {
  const Dpi dpi = DpiOf(Handle());
  const SIZE size{dpi(kWidth), dpi(kHeight)};
  const POINT at = CentredOnScreen(nullptr, size);
  SetWindowPos(Handle(), nullptr, at.x, at.y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

std::optional<std::wstring> PictureWindow::Load(const std::wstring& path) {
  // On a DPI change `path` is path_ itself, and the self-assignment leaves it as it is.
  path_ = path;
  RECT client{};
  GetClientRect(Handle(), &client);
  std::wstring failure;
  img1_ = PictureFromFile(path, client.right, client.bottom, failure);
  // TRUE erases the background as well, so nothing of an earlier picture is left around or under
  // the new one.
  InvalidateRect(Handle(), nullptr, TRUE);
  UpdateWindow(Handle());
  if (img1_) return std::nullopt;
  return L"Cannot open file \"" + path + L"\". " + failure;
}

LRESULT PictureWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      HDC context = BeginPaint(Handle(), &paint);
      RECT client{};
      GetClientRect(Handle(), &client);
      if (img1_) DrawPicture(context, img1_.get(), client);
      EndPaint(Handle(), &paint);
      return 0;
    }
    case WM_DPICHANGED:
      Place();
      // The bitmap was made for the old client size, so it is read again after Place has set the
      // new one.
      if (img1_) Load(path_);
      return 0;
    default:
      return NativeWindow::OnMessage(message, wParam, lParam);
  }
}

}  // namespace yanzhou::ui
