#pragma once

#include <ole2.h>
#include <oleacc.h>
#include <windows.h>

#include <memory>
#include <optional>

#include "forms/memo_document.h"
#include "forms/memo_text_units.h"
#include "ui/windows/uia_api.h"

namespace yanzhou::ui {

class Memo;

// What every object a screen reader holds on the memo reaches it through. The memo cuts it
// when it goes; from then on those objects answer that their element is gone.
struct MemoLink {
  Memo* memo = nullptr;
};

// The memo towards screen readers: it answers WM_GETOBJECT with an IAccessible for its client
// area and with a UI Automation provider for its window, and tells both kinds of reader of every
// change of its text, its selection, its focus and its read-only state.
class MemoAccessibility {
 public:
  explicit MemoAccessibility(Memo& memo);
  MemoAccessibility(const MemoAccessibility&) = delete;
  MemoAccessibility& operator=(const MemoAccessibility&) = delete;
  ~MemoAccessibility();

  std::optional<LRESULT> Answer(HWND window, WPARAM wParam, LPARAM lParam);
  void Changed(HWND window, bool text, bool selection);
  void Focused(HWND window);
  void StateChanged(HWND window);
  // The window is being destroyed: readers let go of the provider.
  void WindowGone(HWND window);
  // The one provider of this memo, with a reference for the caller.
  IRawElementProviderSimple* Provider(HWND window);

 private:
  std::shared_ptr<MemoLink> link_;
  IRawElementProviderSimple* provider_ = nullptr;
};

// The objects handed out, each made with one reference.
IAccessible* NewMemoAccessible(HWND window, std::shared_ptr<MemoLink> link);
IRawElementProviderSimple* NewMemoProvider(HWND window, std::shared_ptr<MemoLink> link);
uia::ITextRangeProvider* NewMemoTextRange(std::shared_ptr<MemoLink> link, forms::MemoTextSpan span);

// The memo's text as the program reads it, with CR LF between lines, copied once.
BSTR MemoTextWithCrLf(const forms::MemoDocument& document);

// The UI Automation provider of a memo window, with a reference; null for any other window.
IRawElementProviderSimple* MemoProviderOf(HWND window);

}  // namespace yanzhou::ui
