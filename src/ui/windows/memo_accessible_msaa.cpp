// The memo for Active Accessibility: the system's proxy for a window's client area answers
// where the box is, its parent and its keyboard focus; this object answers what the proxy
// cannot know of a box that draws its own text: its role, its name, its text, its states, and
// a new text set through the editor.
#include <utility>

#include "ui/windows/com_counted.h"
#include "ui/windows/memo.h"

namespace yanzhou::ui {
namespace {

bool IsSelf(const VARIANT& child) {
  return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

class MemoAccessible final : public Counted<IAccessible> {
 public:
  MemoAccessible(HWND window, std::shared_ptr<MemoLink> link)
      : window_(window), link_(std::move(link)) {
    CreateStdAccessibleObject(window, OBJID_CLIENT, __uuidof(IAccessible),
                              reinterpret_cast<void**>(&standard_));
  }
  ~MemoAccessible() override {
    if (standard_ != nullptr) standard_->Release();
  }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (id == IID_IDispatch) {
      *object = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    return Counted::QueryInterface(id, object);
  }

  // IDispatch: the proxy's type information.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    return Standard() ? standard_->GetTypeInfoCount(count) : E_FAIL;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
    return Standard() ? standard_->GetTypeInfo(index, locale, info) : E_FAIL;
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID id, LPOLESTR* names, UINT count, LCID locale,
                                          DISPID* ids) override {
    return Standard() ? standard_->GetIDsOfNames(id, names, count, locale, ids) : E_FAIL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID id, LCID locale, WORD flags,
                                   DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                   UINT* wrong) override {
    return Standard()
               ? standard_->Invoke(member, id, locale, flags, parameters, result, exception, wrong)
               : E_FAIL;
  }

  // What this box answers itself.
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    if (!IsSelf(child)) return E_INVALIDARG;
    if (Live() == nullptr) return CO_E_OBJNOTCONNECTED;
    VariantInit(role);
    role->vt = VT_I4;
    role->lVal = ROLE_SYSTEM_TEXT;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    *name = nullptr;
    if (!IsSelf(child)) return E_INVALIDARG;
    Memo* memo = Live();
    if (memo == nullptr) return CO_E_OBJNOTCONNECTED;
    const std::wstring label = memo->LabelText();
    if (label.empty()) return S_FALSE;
    *name = SysAllocStringLen(label.data(), static_cast<UINT>(label.size()));
    return *name != nullptr ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    *value = nullptr;
    if (!IsSelf(child)) return E_INVALIDARG;
    Memo* memo = Live();
    if (memo == nullptr) return CO_E_OBJNOTCONNECTED;
    *value = MemoTextWithCrLf(memo->Editor().Document());
    return *value != nullptr ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    if (!IsSelf(child)) return E_INVALIDARG;
    Memo* memo = Live();
    if (memo == nullptr) return CO_E_OBJNOTCONNECTED;
    const std::u16string_view text(reinterpret_cast<const char16_t*>(value),
                                   value != nullptr ? SysStringLen(value) : 0);
    const forms::MemoPosition size = memo->Editor().Document().Size();
    return memo->ReplaceForReader(0, size, text) ? S_OK : E_ACCESSDENIED;
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    if (!IsSelf(child)) return E_INVALIDARG;
    Memo* memo = Live();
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

  // What the system's proxy knows of any window.
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    return Standard() ? standard_->get_accParent(parent) : CO_E_OBJNOTCONNECTED;
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
    *count = 0;
    return Live() != nullptr ? S_OK : CO_E_OBJNOTCONNECTED;
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT, IDispatch** child) override {
    *child = nullptr;
    return E_INVALIDARG;
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
    return Standard() ? standard_->get_accDescription(child, text) : CO_E_OBJNOTCONNECTED;
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* text) override {
    return Standard() ? standard_->get_accHelp(child, text) : CO_E_OBJNOTCONNECTED;
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
    return Standard() ? standard_->get_accHelpTopic(file, child, topic) : CO_E_OBJNOTCONNECTED;
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* text) override {
    return Standard() ? standard_->get_accKeyboardShortcut(child, text) : CO_E_OBJNOTCONNECTED;
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
    return Standard() ? standard_->get_accFocus(child) : CO_E_OBJNOTCONNECTED;
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
    return Standard() ? standard_->get_accSelection(children) : CO_E_OBJNOTCONNECTED;
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    return Standard() ? standard_->get_accDefaultAction(child, action) : CO_E_OBJNOTCONNECTED;
  }
  HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
    return Standard() ? standard_->accSelect(flags, child) : CO_E_OBJNOTCONNECTED;
  }
  HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                        VARIANT child) override {
    return Standard() ? standard_->accLocation(left, top, width, height, child)
                      : CO_E_OBJNOTCONNECTED;
  }
  HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
    return Standard() ? standard_->accNavigate(direction, start, end) : CO_E_OBJNOTCONNECTED;
  }
  HRESULT STDMETHODCALLTYPE accHitTest(long left, long top, VARIANT* child) override {
    return Standard() ? standard_->accHitTest(left, top, child) : CO_E_OBJNOTCONNECTED;
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    return Standard() ? standard_->accDoDefaultAction(child) : CO_E_OBJNOTCONNECTED;
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }

 private:
  Memo* Live() const { return link_->memo; }
  bool Standard() const { return standard_ != nullptr && Live() != nullptr; }

  HWND window_;
  std::shared_ptr<MemoLink> link_;
  IAccessible* standard_ = nullptr;
};

}  // namespace

IAccessible* NewMemoAccessible(HWND window, std::shared_ptr<MemoLink> link) {
  return new MemoAccessible(window, std::move(link));
}

}  // namespace yanzhou::ui
