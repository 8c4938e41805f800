/*
 * Subclasses a memo's window so that Tab moves the focus to the window carried as the subclass's
 * reference data.
 */
#include "ui/windows/memo_keys.h"

#include <commctrl.h>

namespace yanzhou::ui {
namespace {

constexpr UINT_PTR kSubclassId = 1;

LRESULT CALLBACK MemoKeys(HWND memo, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                          DWORD_PTR next) {
  switch (message) {
    case WM_KEYDOWN:
      if (wParam == VK_TAB) {
        SetFocus(reinterpret_cast<HWND>(next));
        return 0;
      }
      break;
    case WM_CHAR:
      // The Tab press also posts a character to this memo, even though the focus has moved on;
      // swallowed here, it inserts nothing.
      if (wParam == L'\t') return 0;
      break;
    case WM_NCDESTROY:
      RemoveWindowSubclass(memo, MemoKeys, kSubclassId);
      break;
    default:
      break;
  }
  return DefSubclassProc(memo, message, wParam, lParam);
}

}  // namespace

void PassTabTo(HWND memo, HWND next) {
  SetWindowSubclass(memo, MemoKeys, kSubclassId, reinterpret_cast<DWORD_PTR>(next));
}

}  // namespace yanzhou::ui
