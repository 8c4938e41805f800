/*
 * Answers the part of IAccessible that the system already knows by forwarding to its standard
 * object for the window's client area, which is created with this one and held until it goes. The
 * forwarding methods ask Standard() first, which is null without a proxy or once the derived
 * object's Live() says no. The IDispatch methods then return E_FAIL and the IAccessible ones
 * CO_E_OBJNOTCONNECTED.
 */
#include "ui/windows/proxied_accessible.h"

namespace yanzhou::ui {

ProxiedAccessible::ProxiedAccessible(HWND window) {
  // The result is not looked at: without a proxy standard_ is null, and the forwarding methods
  // answer with their error codes.
  CreateStdAccessibleObject(window, OBJID_CLIENT, __uuidof(IAccessible),
                            reinterpret_cast<void**>(&standard_));
}

ProxiedAccessible::~ProxiedAccessible() {
  // Tests the pointer and not Standard(): the reference has to be given back also when the window
  // is gone, and Live() is pure virtual here, the derived part being destroyed already.
  if (standard_ != nullptr) standard_->Release();
}

HRESULT ProxiedAccessible::QueryInterface(REFIID id, void** object) {
  // IAccessible derives from IDispatch, so this same object serves both. The caller gets a
  // reference of its own, hence AddRef; other interfaces are left to the base.
  if (id == IID_IDispatch) {
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  return Counted::QueryInterface(id, object);
}

HRESULT ProxiedAccessible::GetTypeInfoCount(UINT* count) {
  return Standard() ? Standard()->GetTypeInfoCount(count) : E_FAIL;
}

HRESULT ProxiedAccessible::GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) {
  return Standard() ? Standard()->GetTypeInfo(index, locale, info) : E_FAIL;
}

// The ids come from the proxy, and Invoke hands them back to the same proxy: the two have to keep
// forwarding to one object.
HRESULT ProxiedAccessible::GetIDsOfNames(REFIID id, LPOLESTR* names, UINT count, LCID locale,
                                         DISPID* ids) {
  return Standard() ? Standard()->GetIDsOfNames(id, names, count, locale, ids) : E_FAIL;
}

HRESULT ProxiedAccessible::Invoke(DISPID member, REFIID id, LCID locale, WORD flags,
                                  DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                  UINT* wrong) {
  return Standard()
             ? Standard()->Invoke(member, id, locale, flags, parameters, result, exception, wrong)
             : E_FAIL;
}

// From here on a missing proxy is reported as a lost connection, which tells a client that the
// window behind the object is no longer there to ask.
HRESULT ProxiedAccessible::get_accParent(IDispatch** parent) {
  return Standard() ? Standard()->get_accParent(parent) : CO_E_OBJNOTCONNECTED;
}

HRESULT ProxiedAccessible::get_accDescription(VARIANT child, BSTR* text) {
  return Standard() ? Standard()->get_accDescription(child, text) : CO_E_OBJNOTCONNECTED;
}

HRESULT ProxiedAccessible::get_accHelp(VARIANT child, BSTR* text) {
  return Standard() ? Standard()->get_accHelp(child, text) : CO_E_OBJNOTCONNECTED;
}

HRESULT ProxiedAccessible::get_accHelpTopic(BSTR* file, VARIANT child, long* topic) {
  return Standard() ? Standard()->get_accHelpTopic(file, child, topic) : CO_E_OBJNOTCONNECTED;
}

HRESULT ProxiedAccessible::get_accKeyboardShortcut(VARIANT child, BSTR* text) {
  return Standard() ? Standard()->get_accKeyboardShortcut(child, text) : CO_E_OBJNOTCONNECTED;
}

HRESULT ProxiedAccessible::get_accFocus(VARIANT* child) {
  return Standard() ? Standard()->get_accFocus(child) : CO_E_OBJNOTCONNECTED;
}

HRESULT ProxiedAccessible::get_accSelection(VARIANT* children) {
  return Standard() ? Standard()->get_accSelection(children) : CO_E_OBJNOTCONNECTED;
}

HRESULT ProxiedAccessible::get_accDefaultAction(VARIANT child, BSTR* action) {
  return Standard() ? Standard()->get_accDefaultAction(child, action) : CO_E_OBJNOTCONNECTED;
}

HRESULT ProxiedAccessible::accSelect(long flags, VARIANT child) {
  return Standard() ? Standard()->accSelect(flags, child) : CO_E_OBJNOTCONNECTED;
}

// The child goes to the proxy as it came, without a test by IsSelf; the place comes back in screen
// coordinates.
HRESULT ProxiedAccessible::accLocation(long* left, long* top, long* width, long* height,
                                       VARIANT child) {
  return Standard() ? Standard()->accLocation(left, top, width, height, child)
                    : CO_E_OBJNOTCONNECTED;
}

HRESULT ProxiedAccessible::accNavigate(long direction, VARIANT start, VARIANT* end) {
  return Standard() ? Standard()->accNavigate(direction, start, end) : CO_E_OBJNOTCONNECTED;
}

HRESULT ProxiedAccessible::accHitTest(long left, long top, VARIANT* child) {
  return Standard() ? Standard()->accHitTest(left, top, child) : CO_E_OBJNOTCONNECTED;
}

HRESULT ProxiedAccessible::accDoDefaultAction(VARIANT child) {
  return Standard() ? Standard()->accDoDefaultAction(child) : CO_E_OBJNOTCONNECTED;
}

// Refused without asking Standard(), so the answer is the same whether or not the window still
// lives.
HRESULT ProxiedAccessible::put_accName(VARIANT, BSTR) {
  return E_NOTIMPL;
}

HRESULT ProxiedAccessible::put_accValue(VARIANT, BSTR) {
  return E_NOTIMPL;
}

}  // namespace yanzhou::ui
