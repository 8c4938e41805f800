/*
 * Answers WM_GETOBJECT for a message box with one of two COM objects, chosen by the object id
 * asked for: a UI Automation provider or an Active Accessibility object. Both hold the window
 * handle and no copy of the texts, reading message and caption from the window at the time of the
 * call. A reader may keep its reference after the box has gone, so answers about the box itself
 * first check that the window still exists. AnswerBoxObject belongs in the box's message handling,
 * TellReadersBoxShown after the showing, and BoxObjectsGone in the destruction, while the handle
 * still stands.
 */
#include "ui/windows/box_accessible.h"

#include "ui/windows/com_counted.h"
#include "ui/windows/proxied_accessible.h"
#include "ui/windows/window_text.h"

namespace yanzhou::ui {
namespace {

constexpr PROPERTYID kIsDialogProperty = 30174;
constexpr int kWindowControlType = 50032;

// The receiver owns the string and frees it. An empty text still gives a non-null BSTR, so null
// means only that the allocation failed.
HRESULT CopyOut(const std::wstring& text, BSTR* out) {
  *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

// The box's client area for Active Accessibility: what only the box knows (that it is an
// alert, and its message) answered here, the rest by the system's proxy for the window.
class BoxAccessible final : public ProxiedAccessible {
 public:
  explicit BoxAccessible(HWND box) : ProxiedAccessible(box), box_(box) {}

  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    // Ids other than the box itself belong to the proxy; with no proxy to ask, such an id counts
    // as a bad argument.
    if (!IsSelf(child)) return Standard() ? Standard()->get_accRole(child, role) : E_INVALIDARG;
    if (!Live()) return CO_E_OBJNOTCONNECTED;
    VariantInit(role);
    role->vt = VT_I4;
    role->lVal = ROLE_SYSTEM_ALERT;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    *name = nullptr;
    if (!IsSelf(child)) return Standard() ? Standard()->get_accName(child, name) : E_INVALIDARG;
    if (!Live()) return CO_E_OBJNOTCONNECTED;
    return CopyOut(BoxMessage(box_), name);
  }
  // The caption, which a reader says after the message.
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
    *text = nullptr;
    if (!IsSelf(child)) return ProxiedAccessible::get_accDescription(child, text);
    if (!Live()) return CO_E_OBJNOTCONNECTED;
    return CopyOut(WindowText(box_), text);
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    if (!IsSelf(child)) return Standard() ? Standard()->get_accState(child, state) : E_INVALIDARG;
    if (!Live()) return CO_E_OBJNOTCONNECTED;
    VariantInit(state);
    state->vt = VT_I4;
    // A visible box reports no state bits at all.
    state->lVal = IsWindowVisible(box_) ? 0 : STATE_SYSTEM_INVISIBLE;
    return S_OK;
  }
  // The box's text and button, as the proxy gives them.
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    return Standard() ? Standard()->get_accValue(child, value) : Without(value);
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
    *count = 0;
    return Standard() ? Standard()->get_accChildCount(count) : CO_E_OBJNOTCONNECTED;
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
    return Standard() ? Standard()->get_accChild(child, object) : Without(object);
  }

 private:
  bool Live() const override { return IsWindow(box_) != FALSE; }
  // The answer when there is no proxy to ask: S_FALSE with a null result says "nothing here" while
  // the window stands, and an error says that it has gone.
  template <typename Out>
  HRESULT Without(Out* out) const {
    *out = nullptr;
    return Live() ? S_FALSE : CO_E_OBJNOTCONNECTED;
  }

  HWND box_;
};

// The box for UI Automation: a window that is a dialog, named by its message; the window's
// host provider gives its place, caption and children.
class BoxProvider final : public Counted<IRawElementProviderSimple> {
 public:
  explicit BoxProvider(HWND box) : box_(box) {}

  // With COM threading, UI Automation's calls follow the apartment the provider was made in
  // instead of arriving on any thread.
  HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* options) override {
    *options = static_cast<ProviderOptions>(ProviderOptions_ServerSideProvider |
                                            ProviderOptions_UseComThreading);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID, IUnknown** provider) override {
    *provider = nullptr;
    // Success with a null provider means that the pattern is not supported, which is no error.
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
        // The value stays VT_EMPTY, on which UI Automation takes the property from the host
        // provider.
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

// Window class names compare without regard to case, so this finds the box's "EDIT" control. A box
// without one has an empty message.
std::wstring BoxMessage(HWND box) {
  HWND text = FindWindowExW(box, nullptr, L"Edit", nullptr);
  return text != nullptr ? WindowText(text) : std::wstring();
}

std::optional<LRESULT> AnswerBoxObject(HWND box, WPARAM wParam, LPARAM lParam) {
  // Object ids are signed 32-bit numbers, but lParam may be wider and not sign-extended:
  // 0x00000000FFFFFFFC has to become -4 to equal OBJID_CLIENT.
  const auto object = static_cast<LONG>(static_cast<DWORD>(lParam));
  if (object == uia::kRootObjectId) {
    IRawElementProviderSimple* provider = NewBoxProvider(box);
    const LRESULT answer = uia::ReturnRawElementProvider(box, wParam, lParam, provider);
    // The call above takes its own reference for the reader; this gives up the one from creation,
    // without which the provider would leak.
    provider->Release();
    return answer;
  }
  if (object == OBJID_CLIENT) {
    IAccessible* accessible = NewBoxAccessible(box);
    const LRESULT answer = LresultFromObject(__uuidof(IAccessible), wParam, accessible);
    accessible->Release();
    return answer;
  }
  // No answer: the window's default handling takes the request.
  return std::nullopt;
}

void TellReadersBoxShown(HWND box) {
  // Names the client area, so a reader that follows the event asks back with OBJID_CLIENT and gets
  // the alert object.
  NotifyWinEvent(EVENT_SYSTEM_ALERT, box, OBJID_CLIENT, CHILDID_SELF);
}

void BoxObjectsGone(HWND box) {
  // Zero parameters with a null provider are UI Automation's signal to drop what it holds for this
  // window.
  uia::ReturnRawElementProvider(box, 0, 0, nullptr);
}

IAccessible* NewBoxAccessible(HWND box) {
  return new BoxAccessible(box);
}

IRawElementProviderSimple* NewBoxProvider(HWND box) {
  return new BoxProvider(box);
}

}  // namespace yanzhou::ui
