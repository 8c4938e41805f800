#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace yanzhou::platform {

// The halves of a UTF-16 surrogate pair.
constexpr bool IsHighSurrogate(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
constexpr bool IsLowSurrogate(char16_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Strict UTF-8 to UTF-16: nothing for input that is not valid UTF-8.
std::optional<std::u16string> Utf8ToUtf16(std::string_view utf8);

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);

// A path as the program shows it in a text (paths are UTF-8 bytes here).
std::u16string PathToText(const std::string& path);

std::u16string DecimalText(long long value);

}  // namespace yanzhou::platform
