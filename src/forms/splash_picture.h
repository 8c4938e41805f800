#pragma once

#include <filesystem>

// Where start-up reads its splash picture from, the same in every front end. A program
// started from a shortcut or a menu works in a folder that holds no picture; its installation
// carries one below its own folder (beside the program on Windows, the data folder on Linux).
namespace yanzhou::forms {

// The picture wanted below the current folder (…/picture/hy.bmp) when anything stands there,
// else installedFolder/picture/hy.bmp when that is a file. When neither is, the wanted one, so
// that the error box names the place where the user would put the picture.
std::filesystem::path SplashPicturePath(const std::filesystem::path& wanted,
                                        const std::filesystem::path& installedFolder);

}  // namespace yanzhou::forms
