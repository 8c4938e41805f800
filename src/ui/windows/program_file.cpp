/*
 * Asks Windows for the running program's path, with a buffer that grows until the path fits, and
 * cuts the folder out of it.
 */
#include "ui/windows/program_file.h"

#include <windows.h>

namespace yanzhou::ui {

std::wstring ProgramFile() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    // A path cut short reports the full buffer size: 260 of 260 leads to another try with 520.
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);  // cut short: the path is longer than the buffer
  }
}

std::wstring ProgramFolder() {
  const std::wstring path = ProgramFile();
  const std::size_t separator = path.find_last_of(L"\\/");
  return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator);
}

}  // namespace yanzhou::ui
