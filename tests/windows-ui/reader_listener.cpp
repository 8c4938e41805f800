// Listens as a screen reader listens: every focus, value and text selection event of any
// window, each answered by asking the object for its name and value, as a reader does before
// it speaks. Runs until it is killed; prints how many events it read every ten seconds.
#include <oleacc.h>
#include <windows.h>

#include <cstdio>

namespace {

long events = 0;
long characters = 0;

void CALLBACK Heard(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD,
                    DWORD) {
  if (event != EVENT_OBJECT_FOCUS && event != EVENT_OBJECT_VALUECHANGE &&
      event != EVENT_OBJECT_TEXTSELECTIONCHANGED) {
    return;
  }
  IAccessible* accessible = nullptr;
  VARIANT which{};
  if (FAILED(AccessibleObjectFromEvent(window, static_cast<DWORD>(object),
                                       static_cast<DWORD>(child), &accessible, &which))) {
    return;
  }
  ++events;
  BSTR name = nullptr;
  accessible->get_accName(which, &name);
  SysFreeString(name);
  if (event != EVENT_OBJECT_TEXTSELECTIONCHANGED) {
    BSTR value = nullptr;
    if (SUCCEEDED(accessible->get_accValue(which, &value))) characters += SysStringLen(value);
    SysFreeString(value);
  }
  VariantClear(&which);
  accessible->Release();
}

}  // namespace

int wmain() {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  const HWINEVENTHOOK hook =
      SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_TEXTSELECTIONCHANGED, nullptr, &Heard, 0, 0,
                      WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
  if (hook == nullptr) return 1;
  SetTimer(nullptr, 0, 10000, nullptr);
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (message.message == WM_TIMER) {
      std::printf("reader: %ld events read, %ld characters of value\n", events, characters);
      std::fflush(stdout);
    }
    DispatchMessageW(&message);
  }
  UnhookWinEvent(hook);
  CoUninitialize();
  return 0;
}
