#include "ui/windows/uia_api.h"

namespace yanzhou::ui::uia {
namespace {

HMODULE Library() {
  static const HMODULE library = LoadLibraryW(L"uiautomationcore.dll");
  return library;
}

// A function of the library, or null.
template <typename Function>
Function Find(const char* name) {
  const HMODULE library = Library();
  if (library == nullptr) return nullptr;
  const FARPROC found = GetProcAddress(library, name);
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
}

}  // namespace

bool ClientsAreListening() {
  using Function = BOOL(WINAPI*)();
  static const auto function = Find<Function>("UiaClientsAreListening");
  return function != nullptr && function() != FALSE;
}

HRESULT RaiseAutomationEvent(IRawElementProviderSimple* provider, EVENTID event) {
  using Function = HRESULT(WINAPI*)(IRawElementProviderSimple*, EVENTID);
  static const auto function = Find<Function>("UiaRaiseAutomationEvent");
  return function != nullptr ? function(provider, event) : E_NOTIMPL;
}

LRESULT ReturnRawElementProvider(HWND window, WPARAM wParam, LPARAM lParam,
                                 IRawElementProviderSimple* provider) {
  using Function = LRESULT(WINAPI*)(HWND, WPARAM, LPARAM, IRawElementProviderSimple*);
  static const auto function = Find<Function>("UiaReturnRawElementProvider");
  return function != nullptr ? function(window, wParam, lParam, provider) : 0;
}

HRESULT HostProviderFromHwnd(HWND window, IRawElementProviderSimple** provider) {
  using Function = HRESULT(WINAPI*)(HWND, IRawElementProviderSimple**);
  static const auto function = Find<Function>("UiaHostProviderFromHwnd");
  *provider = nullptr;
  return function != nullptr ? function(window, provider) : E_NOTIMPL;
}

IUnknown* NotSupportedValue() {
  using Function = HRESULT(WINAPI*)(IUnknown**);
  static IUnknown* const value = [] {
    IUnknown* found = nullptr;
    if (const auto function = Find<Function>("UiaGetReservedNotSupportedValue")) function(&found);
    return found;
  }();
  return value;
}

void DisconnectProvider(IRawElementProviderSimple* provider) {
  using Function = HRESULT(WINAPI*)(IRawElementProviderSimple*);
  static const auto function = Find<Function>("UiaDisconnectProvider");
  if (function != nullptr) function(provider);
}

}  // namespace yanzhou::ui::uia
