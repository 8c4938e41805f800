#pragma once

#include <string>

namespace yanzhou::ui {

// The running program's file (…\yanzhou.exe); empty where the system cannot say. Its name
// captions the program's boxes.
std::wstring ProgramFile();
// The folder that holds it, without a final `\`. The installer puts the splash picture below
// it (forms::SplashPicturePath).
std::wstring ProgramFolder();

}  // namespace yanzhou::ui
