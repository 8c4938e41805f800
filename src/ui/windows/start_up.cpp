/*
 * Starts the program, pumps its messages and takes the windows down. RunProgram sets up the
 * controls and OLE before any window exists; OLE outlives the windows, since locals go in reverse
 * order.
 */
#include "ui/windows/start_up.h"

#include <commctrl.h>

#include "forms/shut_down.h"
#include "ui/windows/ole_scope.h"

namespace yanzhou::ui {

// The callback reads form3_ only when it is called, so it must not run while the main window is
// still being built.
ProgramWindows::ProgramWindows(std::wstring programFolder)
    : form1_(std::make_unique<TForm1>(
          customform1_, [this] { form3_->ShowChooser(); }, std::move(programFolder))),
      form3_(std::make_unique<TForm3>(form1_->Logic().Operations(), form1_->Handle())) {}

// The chooser first: it is owned by the main window.
ProgramWindows::~ProgramWindows() {
  form3_.reset();
  form1_.reset();
}

void InitialiseControls() {
  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = sizeof controls;
  controls.dwICC = ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES;
  InitCommonControlsEx(&controls);
}

int RunMessageLoop() {
  MSG message{};
  BOOL got = 0;
  while ((got = GetMessageW(&message, nullptr, 0, 0)) > 0) {
    if (TranslateDialogKeys(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  // GetMessageW gives 0 for WM_QUIT and -1 for an error, which ends the loop with exit code 1.
  return got == 0 ? static_cast<int>(message.wParam) : 1;
}

int RunProgram() {
  InitialiseControls();
  const OleScope ole;
  ProgramWindows windows;
  windows.Form1().Show();
  return forms::EndProgram(RunMessageLoop());
}

}  // namespace yanzhou::ui
