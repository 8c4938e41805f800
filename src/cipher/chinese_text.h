#pragma once

#include <string_view>

namespace yanzhou {

// The Chinese letters the code tables hold: the code units from U+4E00 to U+9FA5.
// Surrogates, U+3000 and the ideographs outside that range are not among them.
inline constexpr char16_t kFirstChineseUnit = 0x4E00;
inline constexpr char16_t kLastChineseUnit = 0x9FA5;

constexpr bool IsChineseUnit(char16_t unit) {
  return unit >= kFirstChineseUnit && unit <= kLastChineseUnit;
}

// True with the 1-based position of the first CJK code unit in `posInt`; false, with
// `posInt` untouched, when a U+0000 or the end comes first.
bool IsHaveChinese(std::u16string_view judgeStr, int& posInt);

// The number of code units before the first U+0000.
int HaveChineseLengthFirst(std::u16string_view sourceStr);

}  // namespace yanzhou
