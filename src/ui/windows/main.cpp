#include <windows.h>

#include <exception>
#include <new>
#include <string>

#include "platform/text.h"
#include "ui/windows/start_up.h"
#include "workeroperations/run_outcome.h"

// The last line, for what happens outside a window's handler (the windows' creation, the
// end): told in a box, and the program ends with status 1, never by terminate.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  std::wstring failure;
  try {
    return yanzhou::ui::RunProgram();
  } catch (const std::bad_alloc&) {
    failure.assign(yanzhou::kOutOfMemoryText.begin(), yanzhou::kOutOfMemoryText.end());
  } catch (const std::exception& error) {
    const std::u16string text = yanzhou::platform::PathToText(error.what());
    failure.assign(text.begin(), text.end());
  }
  MessageBoxW(nullptr, failure.c_str(), L"yanzhou", MB_OK | MB_ICONERROR);
  return 1;
}
