#include "ui/windows/box_accessible.h"

#include "ui/windows/com_counted.h"
#include "ui/windows/window_text.h"

namespace yanzhou::ui {
namespace {

constexpr PROPERTYID kIsDialogProperty = 30174;
constexpr int kWindowControlType = 50032;

bool IsSelf(const VARIANT& child) {
  return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

HRESULT CopyOut(const std::wstring& text, BSTR* out) {
  *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

// The box's client area for Active Accessibility: what only the box knows (that it is an
// alert, and its message) answered here; where it is, its children and the focus among
// them come from the system's proxy for the window, where the system has one.
class BoxAccessible final : public Counted<IAccessible> {
 public:
  explicit BoxAccessible(HWND box) : box_(box) {
    CreateStdAccessibleObject(box, OBJID_CLIENT, __uuidof(IAccessible),
                              reinterpret_cast<void**>(&standard_));
  }
  ~BoxAccessible() override {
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

  // What the box answers itself.
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    if (!IsSelf(child)) return Standard() ? standard_->get_accRole(child, role) : E_INVALIDARG;
    if (!Live()) return CO_E_OBJNOTCONNECTED;
    VariantInit(role);
    role->vt = VT_I4;
    role->lVal = ROLE_SYSTEM_ALERT;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    *name = nullptr;
    if (!IsSelf(child)) return Standard() ? standard_->get_accName(child, name) : E_INVALIDARG;
    if (!Live()) return CO_E_OBJNOTCONNECTED;
    return CopyOut(BoxMessage(box_), name);
  }
  // The caption, which a reader says after the message.
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
    *text = nullptr;
    if (!IsSelf(child))
      return Standard() ? standard_->get_accDescription(child, text) : E_INVALIDARG;
    if (!Live()) return CO_E_OBJNOTCONNECTED;
    return CopyOut(WindowText(box_), text);
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    if (!IsSelf(child)) return Standard() ? standard_->get_accState(child, state) : E_INVALIDARG;
    if (!Live()) return CO_E_OBJNOTCONNECTED;
    VariantInit(state);
    state->vt = VT_I4;
    state->lVal = IsWindowVisible(box_) ? 0 : STATE_SYSTEM_INVISIBLE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    return Standard() ? standard_->get_accValue(child, value) : Gone(value);
  }

  // What the system's proxy knows of any window.
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    return Standard() ? standard_->get_accParent(parent) : Gone(parent);
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
    *count = 0;
    return Standard() ? standard_->get_accChildCount(count) : CO_E_OBJNOTCONNECTED;
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
    return Standard() ? standard_->get_accChild(child, object) : Gone(object);
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* text) override {
    return Standard() ? standard_->get_accHelp(child, text) : Gone(text);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
    return Standard() ? standard_->get_accHelpTopic(file, child, topic) : CO_E_OBJNOTCONNECTED;
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* text) override {
    return Standard() ? standard_->get_accKeyboardShortcut(child, text) : Gone(text);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
    return Standard() ? standard_->get_accFocus(child) : CO_E_OBJNOTCONNECTED;
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
    return Standard() ? standard_->get_accSelection(children) : CO_E_OBJNOTCONNECTED;
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    return Standard() ? standard_->get_accDefaultAction(child, action) : Gone(action);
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
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

 private:
  bool Live() const { return IsWindow(box_) != FALSE; }
  bool Standard() const { return standard_ != nullptr && Live(); }
  template <typename Out>
  HRESULT Gone(Out* out) const {
    *out = nullptr;
    return Live() ? S_FALSE : CO_E_OBJNOTCONNECTED;
  }

  HWND box_;
  IAccessible* standard_ = nullptr;
};

// The box for UI Automation: a window that is a dialog, named by its message; the window's
// host provider gives its place, caption and children.
class BoxProvider final : public Counted<IRawElementProviderSimple> {
 public:
  explicit BoxProvider(HWND box) : box_(box) {}

  HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* options) override {
    *options = static_cast<ProviderOptions>(ProviderOptions_ServerSideProvider |
                                            ProviderOptions_UseComThreading);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID, IUnknown** provider) override {
    *provider = nullptr;
    return IsWindow(box_) ? S_OK : uia::kElementNotAvailable;
  }
  HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID property, VARIANT* value) override {
    VariantInit(value);
    if (!IsWindow(box_)) return uia::kElementNotAvailable;
    switch (property) {
      case uia::kControlTypeProperty:
        value->vt = VT_I4;
        value->lVal = kWindowControlType;
        return S_OK;
      case kIsDialogProperty:
        value->vt = VT_BOOL;
        value->boolVal = VARIANT_TRUE;
        return S_OK;
      case uia::kNameProperty:
        value->vt = VT_BSTR;
        return CopyOut(BoxMessage(box_), &value->bstrVal);
      default:
        return S_OK;
    }
  }
  HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(IRawElementProviderSimple** host) override {
    *host = nullptr;
    return IsWindow(box_) ? uia::HostProviderFromHwnd(box_, host) : uia::kElementNotAvailable;
  }

 private:
  HWND box_;
};

}  // namespace

std::wstring BoxMessage(HWND box) {
  HWND text = FindWindowExW(box, nullptr, L"Edit", nullptr);
  return text != nullptr ? WindowText(text) : std::wstring();
}

std::optional<LRESULT> AnswerBoxObject(HWND box, WPARAM wParam, LPARAM lParam) {
  const auto object = static_cast<LONG>(static_cast<DWORD>(lParam));
  if (object == uia::kRootObjectId) {
    IRawElementProviderSimple* provider = NewBoxProvider(box);
    const LRESULT answer = uia::ReturnRawElementProvider(box, wParam, lParam, provider);
    provider->Release();
    return answer;
  }
  if (object == OBJID_CLIENT) {
    IAccessible* accessible = NewBoxAccessible(box);
    const LRESULT answer = LresultFromObject(__uuidof(IAccessible), wParam, accessible);
    accessible->Release();
    return answer;
  }
  return std::nullopt;
}

void TellReadersBoxShown(HWND box) {
  NotifyWinEvent(EVENT_SYSTEM_ALERT, box, OBJID_CLIENT, CHILDID_SELF);
}

void BoxObjectsGone(HWND box) {
  uia::ReturnRawElementProvider(box, 0, 0, nullptr);
}

IAccessible* NewBoxAccessible(HWND box) {
  return new BoxAccessible(box);
}

IRawElementProviderSimple* NewBoxProvider(HWND box) {
  return new BoxProvider(box);
}

}  // namespace yanzhou::ui
