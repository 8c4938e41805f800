// The memo for Active Accessibility: the system's proxy for a window's client area answers
// where the box is, its parent and its keyboard focus; this object answers what the proxy
// cannot know of a box that draws its own text: its role, its name, its text, its states, and
// a new text set through the editor.
#include <utility>

#include "ui/windows/memo.h"
#include "ui/windows/proxied_accessible.h"

namespace yanzhou::ui {
namespace {

class MemoAccessible final : public ProxiedAccessible {
 public:
  MemoAccessible(HWND window, std::shared_ptr<MemoLink> link)
      : ProxiedAccessible(window), window_(window), link_(std::move(link)) {}

  // What this box answers itself.
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    if (!IsSelf(child)) return E_INVALIDARG;
    if (!Live()) return CO_E_OBJNOTCONNECTED;
    VariantInit(role);
    role->vt = VT_I4;
    role->lVal = ROLE_SYSTEM_TEXT;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    *name = nullptr;
    if (!IsSelf(child)) return E_INVALIDARG;
    Memo* memo = LiveMemo();
    if (memo == nullptr) return CO_E_OBJNOTCONNECTED;
    const std::wstring label = memo->LabelText();
    if (label.empty()) return S_FALSE;
    *name = SysAllocStringLen(label.data(), static_cast<UINT>(label.size()));
    return *name != nullptr ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    *value = nullptr;
    if (!IsSelf(child)) return E_INVALIDARG;
    Memo* memo = LiveMemo();
    if (memo == nullptr) return CO_E_OBJNOTCONNECTED;
    *value = MemoTextWithCrLf(memo->Editor().Document());
    return *value != nullptr ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    if (!IsSelf(child)) return E_INVALIDARG;
    Memo* memo = LiveMemo();
    if (memo == nullptr) return CO_E_OBJNOTCONNECTED;
    const std::u16string_view text(reinterpret_cast<const char16_t*>(value),
                                   value != nullptr ? SysStringLen(value) : 0);
    const forms::MemoPosition size = memo->Editor().Document().Size();
    return memo->ReplaceForReader(0, size, text) ? S_OK : E_ACCESSDENIED;
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    if (!IsSelf(child)) return E_INVALIDARG;
    Memo* memo = LiveMemo();
    if (memo == nullptr) return CO_E_OBJNOTCONNECTED;
    LONG states = STATE_SYSTEM_FOCUSABLE;
    if (GetFocus() == window_) states |= STATE_SYSTEM_FOCUSED;
    if (memo->Editor().IsReadOnly()) states |= STATE_SYSTEM_READONLY;
    if (!IsWindowEnabled(window_)) states |= STATE_SYSTEM_UNAVAILABLE;
    if (!IsWindowVisible(window_)) states |= STATE_SYSTEM_INVISIBLE;
    VariantInit(state);
    state->vt = VT_I4;
    state->lVal = states;
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
    *count = 0;
    return Live() ? S_OK : CO_E_OBJNOTCONNECTED;
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT, IDispatch** child) override {
    *child = nullptr;
    return E_INVALIDARG;
  }

 private:
  bool Live() const override { return link_->memo != nullptr; }
  Memo* LiveMemo() const { return link_->memo; }

  HWND window_;
  std::shared_ptr<MemoLink> link_;
};

}  // namespace

IAccessible* NewMemoAccessible(HWND window, std::shared_ptr<MemoLink> link) {
  return new MemoAccessible(window, std::move(link));
}

}  // namespace yanzhou::ui
