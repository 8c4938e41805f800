#include "ui/qt/splash_picture.h"

#include <filesystem>
#include <system_error>

#include "platform/paths.h"

namespace yanzhou::ui {
namespace {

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

std::string SplashPicturePath(const std::string& wanted, const std::string& dataFolder) {
  if (SomethingAt(wanted)) return wanted;
  const std::string installed =
      platform::JoinPath(platform::JoinPath(dataFolder, "picture"), "hy.bmp");
  std::error_code error;
  if (std::filesystem::is_regular_file(installed, error)) return installed;
  return wanted;
}

}  // namespace yanzhou::ui
