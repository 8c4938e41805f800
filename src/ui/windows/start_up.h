#pragma once

#include <memory>
#include <string>

#include "ui/windows/form1.h"
#include "ui/windows/form3.h"
#include "ui/windows/picture_window.h"
#include "ui/windows/program_file.h"

namespace yanzhou::ui {

// The program's windows in the order of start-up: the picture window (owned by the main
// window once that shows it); the main window (whose creation shows the picture window and prepares
// the workspace), then the folder chooser, hidden. They live until the program ends.
class ProgramWindows {
 public:
  // `programFolder`: where the picture is looked for when the current folder has none.
  explicit ProgramWindows(std::wstring programFolder = ProgramFolder());
  ~ProgramWindows();
  ProgramWindows(const ProgramWindows&) = delete;
  ProgramWindows& operator=(const ProgramWindows&) = delete;

  TForm1& Form1() { return *form1_; }
  TForm3& Form3() { return *form3_; }
  PictureWindow& customform1() { return customform1_; }

 private:
  PictureWindow customform1_;
  std::unique_ptr<TForm1> form1_;
  std::unique_ptr<TForm3> form3_;
};

// Registers the common controls the windows use; once per process, before any window.
void InitialiseControls();

// The program: start-up, the message loop until the main window has closed, and the end.
int RunProgram();

// The message loop, until WM_QUIT; returns its exit code.
int RunMessageLoop();

}  // namespace yanzhou::ui
