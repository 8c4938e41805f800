#include "ui/windows/focus_keeper.h"

namespace yanzhou::ui {
namespace {

bool CanTakeFocus(HWND window, HWND control) {
  return control != nullptr && IsWindow(control) && IsChild(window, control) &&
         IsWindowVisible(control) && IsWindowEnabled(control);
}

// The first control of the tab order: controls are tabbed through in the order they were
// created, which is the order of the window's children.
HWND FirstTabStop(HWND window) {
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if ((GetWindowLongPtrW(child, GWL_STYLE) & WS_TABSTOP) != 0 && CanTakeFocus(window, child)) {
      return child;
    }
  }
  return nullptr;
}

}  // namespace

void FocusKeeper::Activated(HWND window, WPARAM wParam) {
  if (LOWORD(wParam) == WA_INACTIVE) {
    // A control inside a control (a combo box's edit) counts as its own.
    const HWND focus = GetFocus();
    if (CanTakeFocus(window, focus)) remembered_ = focus;
    return;
  }
  if (HIWORD(wParam) != 0) return;  // activated while minimised: nothing to type into
  HWND target = CanTakeFocus(window, remembered_) ? remembered_ : FirstTabStop(window);
  if (target != nullptr) SetFocus(target);
}

}  // namespace yanzhou::ui
