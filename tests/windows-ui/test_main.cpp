#include <gtest/gtest.h>

#include "ui/windows/start_up.h"

// The windows need the common controls registered once, as the program does at start.
int main(int argc, char** argv) {
  yanzhou::ui::InitialiseControls();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
