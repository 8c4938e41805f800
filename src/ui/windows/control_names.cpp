#include "ui/windows/control_names.h"

#include <ole2.h>
#include <oleacc.h>

#include <cwchar>

namespace yanzhou::ui {
namespace {

// Spelled out here: the compiler's import libraries do not all carry them.
constexpr CLSID kAccPropServices = {
    0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};
constexpr IID kIAccPropServices = {
    0x6e26e776, 0x04f0, 0x495d, {0x80, 0xe4, 0x33, 0x30, 0x35, 0x2e, 0x31, 0x69}};
constexpr GUID kNameProperty = {
    0x608d3df8, 0x8128, 0x4aa7, {0xa4, 0x28, 0xf5, 0x5e, 0x49, 0x26, 0x72, 0x91}};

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
