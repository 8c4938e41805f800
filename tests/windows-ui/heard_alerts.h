#pragma once

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "win_ui_test.h"

namespace yanzhou::ui::testing {

// Listens, as a screen reader does, for the alerts the program raises (EVENT_SYSTEM_ALERT) while
// it lives, and tells which windows raised one.
class HookedAlerts {
 public:
  HookedAlerts()
      : hook_(SetWinEventHook(EVENT_SYSTEM_ALERT, EVENT_SYSTEM_ALERT, nullptr, &Heard, 0, 0,
                              WINEVENT_OUTOFCONTEXT)) {
    Alerts().clear();
  }
  ~HookedAlerts() {
    if (hook_ != nullptr) UnhookWinEvent(hook_);
  }
  HookedAlerts(const HookedAlerts&) = delete;
  HookedAlerts& operator=(const HookedAlerts&) = delete;

  bool Hooked() const { return hook_ != nullptr; }
  // Whether `window` raises an alert within five seconds, or has raised one.
  [[nodiscard]] bool Heard(HWND window) const {
    using namespace std::chrono_literals;
    return PumpUntil(
        [window] { return std::find(Alerts().begin(), Alerts().end(), window) != Alerts().end(); },
        5s);
  }
  // Forgets the alerts heard so far.
  void Forget() const { Alerts().clear(); }

 private:
  static std::vector<HWND>& Alerts() {
    static std::vector<HWND> alerts;
    return alerts;
  }
  static void CALLBACK Heard(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child,
                             DWORD, DWORD) {
    if (event == EVENT_SYSTEM_ALERT && object == OBJID_CLIENT && child == CHILDID_SELF) {
      Alerts().push_back(window);
    }
  }

  HWINEVENTHOOK hook_;
};

}  // namespace yanzhou::ui::testing
