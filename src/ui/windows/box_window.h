#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "ui/windows/gdi_object.h"
#include "ui/windows/window_class.h"

namespace yanzhou::ui {

// A message box of the program: a text, one 确定 button, optionally the error icon, centred on
// the screen. Unlike MessageBoxW it does not have to be modal: the caller decides what it
// blocks. It frees itself when it has been closed, by 确定, Enter, Esc or its close button:
// it calls `closing` just before it goes (while it is still there, so that the windows it
// held up can take the activation back) and `closed` once it has gone. Boxes opened while
// another stands are cascaded below and right of it.
class BoxWindow final : public NativeWindow {
 public:
  struct Content {
    std::wstring caption;
    std::wstring text;
    bool errorIcon = false;
  };

  // Opens the box (shown and active); `owner` keeps it above that window, or null for none.
  static HWND Open(const Content& content, HWND owner, std::function<void()> closed,
                   std::function<void()> closing = nullptr);

 private:
  BoxWindow(const Content& content, std::function<void()> closed);

  void LayOut();
  // Where the box stands: centred on the screen, or a step on from the box opened last.
  POINT Place(SIZE size) const;
  void Close();
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDestroyed() override;

  Content content_;
  std::function<void()> closed_;
  std::function<void()> closing_;
  GdiObject<HFONT> font_;
  HWND icon_ = nullptr;
  HWND text_ = nullptr;
  HWND button_ = nullptr;
};

// A message the hook of the message boxes gets once a box is on the screen; see message_box.h.
inline constexpr UINT kBoxShownMessage = WM_APP + 40;

}  // namespace yanzhou::ui
