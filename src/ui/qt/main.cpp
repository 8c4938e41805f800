/*
 * Hands the command line to RunProgram, whose result becomes the exit code.
 */
#include "ui/qt/start_up.h"

int main(int argc, char** argv) {
  return yanzhou::ui::RunProgram(argc, argv);
}
