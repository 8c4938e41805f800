#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "ui/windows/gdi_object.h"
#include "ui/windows/window_class.h"

namespace yanzhou::ui {

// A message box of the program: a text, one 确定 button, optionally the error icon, centred on
// the screen. Unlike MessageBoxW it does not have to be modal: the caller decides what it
// blocks. It frees itself when it has been closed, by 确定, Enter, Esc or its close button,
// and then calls `closed`.
class BoxWindow final : public NativeWindow {
 public:
  struct Content {
    std::wstring caption;
    std::wstring text;
    bool errorIcon = false;
  };

  // Opens the box (shown and active); `owner` keeps it above that window, or null for none.
  static HWND Open(const Content& content, HWND owner, std::function<void()> closed);

 private:
  BoxWindow(const Content& content, std::function<void()> closed);

  void LayOut();
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDestroyed() override;

  Content content_;
  std::function<void()> closed_;
  GdiObject<HFONT> font_;
  HWND icon_ = nullptr;
  HWND text_ = nullptr;
  HWND button_ = nullptr;
};

// A message the hook of the message boxes gets once a box is on the screen; see message_box.h.
inline constexpr UINT kBoxShownMessage = WM_APP + 40;

}  // namespace yanzhou::ui
