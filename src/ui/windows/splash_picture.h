#pragma once

#include <string>

// Where start-up reads its splash picture from. A program started from a Start-menu shortcut
// works in the user's Documents folder, which holds no picture; the installer puts one beside
// yanzhou.exe.
namespace yanzhou::ui {

// The folder that holds the running program's file (…\yanzhou.exe), without a final `\`.
std::wstring ProgramFolder();

// The picture wanted below the current folder (…\picture\hy.bmp) when anything stands there,
// else programFolder\picture\hy.bmp when that is a file. When neither is, the wanted one, so
// that the error box names the place where the user would put the picture.
std::wstring SplashPicturePath(const std::wstring& wanted, const std::wstring& programFolder);

}  // namespace yanzhou::ui
