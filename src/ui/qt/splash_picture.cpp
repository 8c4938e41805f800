/*
 * Gives the data folder's path, fixed by a build-time macro.
 */
#include "ui/qt/splash_picture.h"

namespace yanzhou::ui {

std::string InstalledDataFolder() {
  return YANZHOU_INSTALLED_DATA_FOLDER;
}

}  // namespace yanzhou::ui
