#pragma once

#include <ole2.h>
#include <oleacc.h>
#include <windows.h>

#include "ui/windows/com_counted.h"

namespace yanzhou::ui {

// An Active Accessibility object for a window's client area that the program answers in part
// itself: where the window is, its parent, its help and the focus and selection among its
// children come from the system's proxy for the window, where the system has one. A derived
// object answers the rest (role, name, value, states) and says whether its window still lives;
// once it does not, every call says the object is no longer connected.
class ProxiedAccessible : public Counted<IAccessible> {
 public:
  explicit ProxiedAccessible(HWND window);
  ProxiedAccessible(const ProxiedAccessible&) = delete;
  ProxiedAccessible& operator=(const ProxiedAccessible&) = delete;
  ~ProxiedAccessible() override;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override;

  // IDispatch: the proxy's type information.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID id, LPOLESTR* names, UINT count, LCID locale,
                                          DISPID* ids) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID id, LCID locale, WORD flags,
                                   DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                   UINT* wrong) override;

  // What the system's proxy knows of any window.
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override;
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* text) override;
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override;
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* text) override;
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override;
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override;
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
  HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override;
  HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                        VARIANT child) override;
  HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override;
  HRESULT STDMETHODCALLTYPE accHitTest(long left, long top, VARIANT* child) override;
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override;
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override;

 protected:
  static bool IsSelf(const VARIANT& child) {
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
  }
  virtual bool Live() const = 0;
  // The system's proxy, null where the system has none or the window is gone.
  IAccessible* Standard() const { return standard_ != nullptr && Live() ? standard_ : nullptr; }

 private:
  IAccessible* standard_ = nullptr;
};

}  // namespace yanzhou::ui
