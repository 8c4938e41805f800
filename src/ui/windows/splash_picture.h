#pragma once

#include <string>

namespace yanzhou::ui {

// The folder that holds the running program's file (…\yanzhou.exe), without a final `\`. The
// installer puts the splash picture below it (forms::SplashPicturePath).
std::wstring ProgramFolder();

}  // namespace yanzhou::ui
