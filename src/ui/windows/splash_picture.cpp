#include "ui/windows/splash_picture.h"

#include <windows.h>

namespace yanzhou::ui {

std::wstring ProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);  // cut short: the path is longer than the buffer
  }
  const std::size_t separator = path.find_last_of(L"\\/");
  return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator);
}

// A folder or anything else in the picture's place still counts as there: the user put
// something where the picture belongs, and the error box should say what is wrong with it.
std::wstring SplashPicturePath(const std::wstring& wanted, const std::wstring& programFolder) {
  if (GetFileAttributesW(wanted.c_str()) != INVALID_FILE_ATTRIBUTES) return wanted;
  if (programFolder.empty()) return wanted;
  const std::wstring installed = programFolder + L"\\picture\\hy.bmp";
  const DWORD attributes = GetFileAttributesW(installed.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return installed;
  }
  return wanted;
}

}  // namespace yanzhou::ui
