#include "forms/splash_picture.h"

#include <system_error>

namespace yanzhou::forms {
namespace {

// A broken link or a folder in the picture's place still counts as there: the user put
// something where the picture belongs, and the error box should say what is wrong with it.
bool SomethingAt(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::symlink_status(path, error).type() !=
         std::filesystem::file_type::not_found;
}

}  // namespace

std::filesystem::path SplashPicturePath(const std::filesystem::path& wanted,
                                        const std::filesystem::path& installedFolder) {
  if (SomethingAt(wanted) || installedFolder.empty()) return wanted;
  const std::filesystem::path installed = installedFolder / "picture" / "hy.bmp";
  std::error_code error;
  if (std::filesystem::is_regular_file(installed, error)) return installed;
  return wanted;
}

}  // namespace yanzhou::forms
