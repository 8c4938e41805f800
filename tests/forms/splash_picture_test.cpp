// Where start-up looks for its splash picture: the current folder first, then the folder the
// program's picture is installed below.
#include "forms/splash_picture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "support/temp_folder.h"

namespace yanzhou::forms {
namespace {

using yanzhou::testing::TempFolder;

enum class Put { Nothing, Picture, Folder };
enum class Found { Current, Installed };

struct LookUp {
  const char* name;
  Put current;
  Put installed;
  Found found;
};

std::filesystem::path PictureBelow(const std::filesystem::path& folder) {
  return folder / "picture" / "hy.bmp";
}

void PutAt(const std::filesystem::path& folder, Put what) {
  const std::filesystem::path picture = PictureBelow(folder);
  if (what == Put::Nothing) return;
  if (what == Put::Folder) {
    std::filesystem::create_directories(picture);
    return;
  }
  std::filesystem::create_directories(picture.parent_path());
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
    const std::filesystem::path wanted = PictureBelow(current.Path());
    const std::filesystem::path expected =
        shape.found == Found::Current ? wanted : PictureBelow(installed.Path());
    EXPECT_EQ(SplashPicturePath(wanted, installed.Path()), expected) << shape.name;
  }
}

// A program whose own folder is unknown looks in the current folder alone.
TEST(SplashPicture, NoInstalledFolderMeansTheWantedOne) {
  const TempFolder current;
  const std::filesystem::path wanted = PictureBelow(current.Path());
  EXPECT_EQ(SplashPicturePath(wanted, {}), wanted);
}

}  // namespace
}  // namespace yanzhou::forms
