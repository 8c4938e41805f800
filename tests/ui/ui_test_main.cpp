#include <gtest/gtest.h>

#include "ui/qt/program_application.h"

// One application for every test, the program's own; the offscreen platform unless a display is
// asked for.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  yanzhou::ui::ProgramApplication application(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
