// Where start-up looks for its splash picture: the current folder first, then the folder the
// program's data is installed in.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "support/temp_folder.h"
#include "ui/qt/splash_picture.h"

namespace yanzhou::ui::testing {
namespace {

using yanzhou::testing::TempFolder;

// Says what stands at picture/hy.bmp in a test folder. Folder is a directory bearing the picture's
// own name, so the path exists without being a picture file.
enum class Put { Nothing, Picture, Folder };
enum class Found { Current, Installed };

struct LookUp {
  const char* name;
  Put current;
  Put installed;
  Found found;
};

// Each Put leaves a different state on disk: Nothing returns before touching the folder, so not
// even picture/ exists there.
void PutAt(const std::filesystem::path& folder, Put what) {
  const std::filesystem::path picture = folder / "picture" / "hy.bmp";
  if (what == Put::Nothing) return;
  if (what == Put::Folder) {
    // The full path is made as directories, so hy.bmp itself becomes one.
    std::filesystem::create_directories(picture);
    return;
  }
  std::filesystem::create_directories(picture.parent_path());
  // Two bytes are enough here, because the test compares paths and loads no image.
  yanzhou::testing::WriteFileBytes(picture.string(), "BM");
}

TEST(SplashPicture, CurrentFolderFirstThenTheInstalledCopy) {
  const std::vector<LookUp> cases{
      {"both", Put::Picture, Put::Picture, Found::Current},
      {"only installed", Put::Nothing, Put::Picture, Found::Installed},
      {"neither", Put::Nothing, Put::Nothing, Found::Current},
      {"only current", Put::Picture, Put::Nothing, Found::Current},
      // Something in the picture's place is the user's: its error is shown, not hidden.
      {"a folder in the current one", Put::Folder, Put::Picture, Found::Current},
      {"a folder in the installed one", Put::Nothing, Put::Folder, Found::Current},
  };
  for (const LookUp& shape : cases) {
    const TempFolder current;
    const TempFolder installed;
    PutAt(current.Path(), shape.current);
    PutAt(installed.Path(), shape.installed);
    const std::string expected = platform::JoinPath(
        platform::JoinPath(shape.found == Found::Current ? current.Path() : installed.Path(),
                           "picture"),
        "hy.bmp");
    // The wanted path lies in the current folder in every case, even when nothing is there. With
    // "neither", expected equals wanted: the path comes back unchanged, rather than empty or
    // pointing at the installed folder.
    const std::string wanted =
        platform::JoinPath(platform::JoinPath(current.Path(), "picture"), "hy.bmp");
    EXPECT_EQ(SplashPicturePath(wanted, installed.Path()), expected) << shape.name;
  }
}

TEST(SplashPicture, InstalledDataFolderIsTheProgramsOwnBelowShare) {
  const std::string folder = InstalledDataFolder();
  // The prefix before /share depends on the installation, so the test fixes just an absolute start
  // and the ending.
  EXPECT_TRUE(folder.starts_with("/")) << folder;
  EXPECT_TRUE(folder.ends_with("/share/yanzhou")) << folder;
}

}  // namespace
}  // namespace yanzhou::ui::testing
