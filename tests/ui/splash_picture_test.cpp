// Where the installed program keeps its data, below which start-up finds the splash picture.
#include <gtest/gtest.h>

#include <string>

#include "ui/qt/splash_picture.h"

namespace yanzhou::ui::testing {
namespace {

TEST(SplashPicture, InstalledDataFolderIsTheProgramsOwnBelowShare) {
  const std::string folder = InstalledDataFolder();
  // The prefix before /share depends on the installation, so the test fixes just an absolute start
  // and the ending.
  EXPECT_TRUE(folder.starts_with("/")) << folder;
  EXPECT_TRUE(folder.ends_with("/share/yanzhou")) << folder;
}

}  // namespace
}  // namespace yanzhou::ui::testing
