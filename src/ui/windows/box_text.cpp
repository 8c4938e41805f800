/*
 * Composes the copy text of a message box, puts text on the clipboard and lets a control pass
 * Ctrl+C on to its box. CopyBoxOnCtrlC hooks the control, and CopyKeys then sends WM_COPY to the
 * box, whose own window procedure decides what is copied.
 */
#include "ui/windows/box_text.h"

#include <commctrl.h>

#include <cstring>
#include <memory>
#include <type_traits>

namespace yanzhou::ui {
namespace {

constexpr UINT_PTR kSubclassId = 1;
constexpr wchar_t kRule[] = L"---------------------------\r\n";

LRESULT CALLBACK CopyKeys(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                          DWORD_PTR box) {
  switch (message) {
    case WM_KEYDOWN:
      // The virtual key code is the capital letter whatever the Shift state, and a negative key
      // state means Ctrl is held down.
      if (wParam == 'C' && GetKeyState(VK_CONTROL) < 0) {
        SendMessageW(reinterpret_cast<HWND>(box), WM_COPY, 0, 0);
        return 0;
      }
      break;
    case WM_NCDESTROY:
      // The hook has to come off before the window is gone; the message still travels on.
      RemoveWindowSubclass(control, CopyKeys, kSubclassId);
      break;
    default:
      break;
  }
  return DefSubclassProc(control, message, wParam, lParam);
}

struct ClipboardCloser {
  void operator()(HWND) const { CloseClipboard(); }
};
struct MemoryFreer {
  void operator()(void* memory) const { GlobalFree(memory); }
};

}  // namespace

std::wstring BoxCopyText(const std::wstring& caption, const std::wstring& text,
                         const std::wstring& button) {
  return kRule + caption + L"\r\n" + kRule + WithCrLf(text) + L"\r\n" + kRule + button +
         L"   \r\n" + kRule;
}

bool PutOnClipboard(HWND owner, const std::wstring& text) {
  // CF_UNICODETEXT ends with a null character, so two letters take six bytes.
  const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  std::unique_ptr<void, MemoryFreer> memory(GlobalAlloc(GMEM_MOVEABLE, bytes));
  if (!memory) return false;
  void* data = GlobalLock(memory.get());
  if (data == nullptr) return false;
  std::memcpy(data, text.c_str(), bytes);
  GlobalUnlock(memory.get());
  if (!OpenClipboard(owner)) return false;
  const std::unique_ptr<std::remove_pointer_t<HWND>, ClipboardCloser> open(owner);
  EmptyClipboard();
  // Until this call succeeds the memory is still owned here, and the early return frees it.
  if (SetClipboardData(CF_UNICODETEXT, memory.get()) == nullptr) return false;
  (void)memory.release();  // the clipboard owns it now
  return true;
}

void CopyBoxOnCtrlC(HWND control, HWND box) {
  SetWindowSubclass(control, CopyKeys, kSubclassId, reinterpret_cast<DWORD_PTR>(box));
}

std::wstring WithCrLf(const std::wstring& text) {
  std::wstring result;
  for (size_t index = 0; index < text.size(); ++index) {
    // Only a bare LF gains a CR: "a\nb" becomes "a\r\nb", while "a\r\nb" stays as it is.
    if (text[index] == L'\n' && (index == 0 || text[index - 1] != L'\r')) result += L'\r';
    result += text[index];
  }
  return result;
}

}  // namespace yanzhou::ui
