#pragma once

#include <string>

// Where start-up reads its splash picture from. No toolkit here: every front end follows the
// same order.
namespace yanzhou::ui {

// The folder in which the program's own data is installed (…/share/yanzhou).
std::string InstalledDataFolder();

// The picture wanted below the current folder (…/picture/hy.bmp) when anything stands there,
// else the copy below the installed data folder when that exists. When neither does, the
// wanted one, so that the error names the place where the user would put the picture.
std::string SplashPicturePath(const std::string& wanted, const std::string& dataFolder);

}  // namespace yanzhou::ui
