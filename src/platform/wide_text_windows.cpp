/*
 * Each conversion calls the Windows function twice, first without a buffer to learn the size and
 * then to fill a string of exactly that size.
 */
#include "platform/wide_text_windows.h"

#include <windows.h>

#include <climits>
#include <stdexcept>

namespace yanzhou::platform {
namespace {

// The Windows functions take an int count, and -1 there means NUL-terminated, so an oversized
// length must not be narrowed unchecked.
int CheckedSize(std::size_t size) {
  if (size > static_cast<std::size_t>(INT_MAX)) throw std::length_error("text too long");
  return static_cast<int>(size);
}

}  // namespace

std::wstring WideFromUtf8(std::string_view utf8) {
  // A count of 0 is an error to the Windows function, so empty text returns early.
  if (utf8.empty()) return {};
  const int size = CheckedSize(utf8.size());
  const int wideSize = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(wideSize), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), wideSize);
  return wide;
}

std::string Utf8FromWide(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = CheckedSize(wide.size());
  const int utf8Size =
      ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(utf8Size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), utf8Size, nullptr, nullptr);
  return utf8;
}

}  // namespace yanzhou::platform
