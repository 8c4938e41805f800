#include "platform/folders.h"

namespace yanzhou::platform {

// Built on the platform's FolderExists and CreateFolder alike on every platform.
bool EnsureFolder(const std::string& path, std::error_code& error) {
  error.clear();
  if (FolderExists(path)) return true;
  switch (CreateFolder(path, error)) {
    case FolderCreation::Created:
      return true;
    case FolderCreation::AlreadyThere:
      return FolderExists(path);
    case FolderCreation::Failed:
      return false;
  }
  return false;
}

}  // namespace yanzhou::platform
