#include "support/folder_links.h"

#include <filesystem>

namespace yanzhou::testing {

bool MakeFolderLink(const std::string& target, const std::string& at) {
  std::error_code error;
  std::filesystem::create_directory_symlink(target, at, error);
  return !error;
}

}  // namespace yanzhou::testing
