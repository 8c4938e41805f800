#include "ui/windows/control_names.h"

#include <ole2.h>
#include <oleacc.h>

#include <cwchar>

namespace yanzhou::ui {
namespace {

// The annotation lives on the window, in the system's keeping; the service object is needed
// only to set it. Without COM on this thread or without the service the label alone names
// the control.
void Annotate(HWND control, const std::wstring& name) {
  IAccPropServices* services = nullptr;
  if (FAILED(CoCreateInstance(kAccPropServices, nullptr, CLSCTX_INPROC_SERVER, kIAccPropServices,
                              reinterpret_cast<void**>(&services)))) {
    return;
  }
  services->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, kNameProperty,
                           name.c_str());
  services->Release();
}

bool IsStatic(HWND window) {
  wchar_t name[16] = {};
  GetClassNameW(window, name, 16);
  return _wcsicmp(name, L"Static") == 0;
}

}  // namespace

HWND NameForReaders(HWND control, const std::wstring& name) {
  HWND label =
      CreateWindowExW(0, L"STATIC", name.c_str(), WS_CHILD | SS_LEFT | SS_NOPREFIX, 0, 0, 0, 0,
                      GetParent(control), nullptr, GetModuleHandleW(nullptr), nullptr);
  PutLabelBefore(label, control);
  Annotate(control, name);
  return label;
}

void PutLabelBefore(HWND label, HWND control) {
  HWND previous = GetWindow(control, GW_HWNDPREV);
  if (previous == label) return;
  SetWindowPos(label, previous != nullptr ? previous : HWND_TOP, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

HWND LabelBefore(HWND control) {
  HWND previous = GetWindow(control, GW_HWNDPREV);
  return previous != nullptr && IsStatic(previous) ? previous : nullptr;
}

}  // namespace yanzhou::ui
