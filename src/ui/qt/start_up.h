#pragma once

#include <memory>

#include "ui/qt/application_object.h"
#include "ui/qt/form1.h"
#include "ui/qt/form3.h"

namespace yanzhou::ui {

// The program's windows in the order of start-up: the main window (whose creation shows the
// picture window and prepares the workspace), then the folder chooser, hidden. They live until
// the program ends.
class ProgramWindows {
 public:
  ProgramWindows();
  ~ProgramWindows();
  ProgramWindows(const ProgramWindows&) = delete;
  ProgramWindows& operator=(const ProgramWindows&) = delete;

  TForm1& Form1() { return *form1_; }
  TForm3& Form3() { return *form3_; }
  ApplicationObject& Application() { return application_; }

 private:
  ApplicationObject application_;
  std::unique_ptr<TForm1> form1_;
  std::unique_ptr<TForm3> form3_;
};

// The program: start-up, the message loop until the main window closes, and the end.
int RunProgram(int argc, char** argv);

}  // namespace yanzhou::ui
