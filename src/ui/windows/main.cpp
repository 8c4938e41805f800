#include <windows.h>

#include "ui/windows/start_up.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  return yanzhou::ui::RunProgram();
}
