#pragma once

#include <string>

namespace yanzhou::ui {

// The folder in which the program's own data is installed (…/share/yanzhou); start-up finds
// the installed splash picture below it (forms::SplashPicturePath).
std::string InstalledDataFolder();

}  // namespace yanzhou::ui
