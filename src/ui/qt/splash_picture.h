#pragma once

#include <string>

// Where start-up reads its splash picture from. No toolkit here: every front end follows the
// same order.
namespace yanzhou::ui {

// The folder in which the program's own data is installed (…/share/yanzhou).
std::string InstalledDataFolder();

// picture/hy.bmp below the current folder when anything stands there, else the copy below
// the installed data folder when that exists. When neither does, the current folder's path,
// so that the error names the place where the user would put the picture.
std::string SplashPicturePath(const std::string& currentDir, const std::string& dataFolder);

}  // namespace yanzhou::ui
