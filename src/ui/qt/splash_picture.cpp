#include "ui/qt/splash_picture.h"

#include <filesystem>
#include <system_error>

#include "platform/paths.h"

namespace yanzhou::ui {
namespace {

std::string PictureBelow(const std::string& folder) {
  return platform::JoinPath(platform::JoinPath(folder, "picture"), "hy.bmp");
}

// A broken link or a folder in the picture's place still counts as there: the user put
// something where the picture belongs, and the error box should say what is wrong with it.
bool SomethingAt(const std::string& path) {
  std::error_code error;
  return std::filesystem::symlink_status(path, error).type() !=
         std::filesystem::file_type::not_found;
}

}  // namespace

std::string InstalledDataFolder() {
  return YANZHOU_INSTALLED_DATA_FOLDER;
}

std::string SplashPicturePath(const std::string& currentDir, const std::string& dataFolder) {
  const std::string own = PictureBelow(currentDir);
  if (SomethingAt(own)) return own;
  const std::string installed = PictureBelow(dataFolder);
  std::error_code error;
  if (std::filesystem::is_regular_file(installed, error)) return installed;
  return own;
}

}  // namespace yanzhou::ui
