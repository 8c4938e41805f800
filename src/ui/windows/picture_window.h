#pragma once

#include <optional>
#include <string>

#include "ui/windows/gdi_object.h"
#include "ui/windows/window_class.h"

namespace yanzhou::ui {

// The borderless picture window customform1 that start-up shows: 320 × 240 at 96 pixels per
// inch, centred on the screen, its picture stretched to its size. It is owned by the main
// window: it is minimised, restored and closed with it.
class PictureWindow final : public NativeWindow {
 public:
  PictureWindow() = default;

  void Show(HWND owner);
  // Loads the picture file stretched to the window and repaints it. On failure, the text of
  // the error box; the window stays empty.
  std::optional<std::wstring> Load(const std::wstring& path);

  bool HasPicture() const { return static_cast<bool>(img1_); }

 private:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void Place();

  std::wstring path_;
  GdiObject<HBITMAP> img1_;
};

}  // namespace yanzhou::ui
