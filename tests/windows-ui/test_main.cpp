#include <gtest/gtest.h>

#include "ui/windows/ole_scope.h"
#include "ui/windows/start_up.h"

// The windows need the common controls registered once and OLE, as the program has at start.
int main(int argc, char** argv) {
  yanzhou::ui::InitialiseControls();
  const yanzhou::ui::OleScope ole;  // the text boxes take drops, as in the program
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
