// The memo's answers to WM_GETOBJECT and the events it tells screen readers of.
#include "ui/windows/memo_accessible.h"

#include <utility>

#include "ui/windows/memo.h"

namespace yanzhou::ui {

MemoAccessibility::MemoAccessibility(Memo& memo) : link_(std::make_shared<MemoLink>()) {
  link_->memo = &memo;
}

MemoAccessibility::~MemoAccessibility() {
  link_->memo = nullptr;
  if (provider_ != nullptr) provider_->Release();
}

IRawElementProviderSimple* MemoAccessibility::Provider(HWND window) {
  if (provider_ == nullptr) provider_ = NewMemoProvider(window, link_);
  provider_->AddRef();
  return provider_;
}

std::optional<LRESULT> MemoAccessibility::Answer(HWND window, WPARAM wParam, LPARAM lParam) {
  const auto object = static_cast<LONG>(static_cast<DWORD>(lParam));
  if (object == uia::kRootObjectId) {
    IRawElementProviderSimple* provider = Provider(window);
    const LRESULT answer = uia::ReturnRawElementProvider(window, wParam, lParam, provider);
    provider->Release();
    return answer;
  }
  if (object == OBJID_CLIENT) {
    IAccessible* accessible = NewMemoAccessible(window, link_);
    const LRESULT answer = LresultFromObject(__uuidof(IAccessible), wParam, accessible);
    accessible->Release();
    return answer;
  }
  return std::nullopt;
}

// The WinEvents cost a reader-less system next to nothing; the UI Automation events are made
// only while a client listens.
void MemoAccessibility::Changed(HWND window, bool text, bool selection) {
  if (text) NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, window, OBJID_CLIENT, CHILDID_SELF);
  if (text || selection) {
    NotifyWinEvent(EVENT_OBJECT_TEXTSELECTIONCHANGED, window, OBJID_CLIENT, CHILDID_SELF);
  }
  if (!uia::ClientsAreListening()) return;
  IRawElementProviderSimple* provider = Provider(window);
  if (text) uia::RaiseAutomationEvent(provider, uia::kTextChangedEvent);
  if (text || selection) uia::RaiseAutomationEvent(provider, uia::kTextSelectionChangedEvent);
  provider->Release();
}

void MemoAccessibility::Focused(HWND window) {
  NotifyWinEvent(EVENT_OBJECT_FOCUS, window, OBJID_CLIENT, CHILDID_SELF);
  if (!uia::ClientsAreListening()) return;
  IRawElementProviderSimple* provider = Provider(window);
  uia::RaiseAutomationEvent(provider, uia::kAutomationFocusChangedEvent);
  provider->Release();
}

void MemoAccessibility::StateChanged(HWND window) {
  NotifyWinEvent(EVENT_OBJECT_STATECHANGE, window, OBJID_CLIENT, CHILDID_SELF);
}

void MemoAccessibility::WindowGone(HWND window) {
  uia::ReturnRawElementProvider(window, 0, 0, nullptr);
  if (provider_ != nullptr) uia::DisconnectProvider(provider_);
  link_->memo = nullptr;
}

BSTR MemoTextWithCrLf(const forms::MemoDocument& document) {
  const std::u16string& text = document.Text();
  const auto length = static_cast<UINT>(document.Size() + document.LineCount() - 1);
  BSTR copy = SysAllocStringLen(nullptr, length);
  if (copy == nullptr) return nullptr;
  UINT at = 0;
  for (const char16_t unit : text) {
    if (unit == u'\n') copy[at++] = L'\r';
    copy[at++] = static_cast<wchar_t>(unit);
  }
  copy[at] = L'\0';
  return copy;
}

IRawElementProviderSimple* MemoProviderOf(HWND window) {
  Memo* memo = Memo::Of(window);
  return memo != nullptr ? memo->Accessibility().Provider(window) : nullptr;
}

}  // namespace yanzhou::ui
