#pragma once

#include <string_view>

namespace yanzhou {

// A code unit from U+4E00 to U+9FA5. Surrogates, U+3000 and the ideographs outside that
// range are not.
constexpr bool IsChineseUnit(char16_t unit) {
  return unit >= 0x4E00 && unit <= 0x9FA5;
}

// True with the 1-based position of the first CJK code unit in `posInt`; false, with
// `posInt` untouched, when a U+0000 or the end comes first.
bool IsHaveChinese(std::u16string_view judgeStr, int& posInt);

// The number of code units before the first U+0000.
int HaveChineseLengthFirst(std::u16string_view sourceStr);

}  // namespace yanzhou
