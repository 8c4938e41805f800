/*
 * Finds the first CJK unit of a text and the text's length, both taking the first U+0000 as the
 * end.
 */
#include "cipher/chinese_text.h"

namespace yanzhou {

bool IsHaveChinese(std::u16string_view judgeStr, int& posInt) {
  for (std::size_t i = 0; i < judgeStr.size() && judgeStr[i] != u'\0'; ++i) {
    if (IsChineseUnit(judgeStr[i])) {
      // In u"a中" the match is at i = 1, so the position is 2.
      posInt = static_cast<int>(i) + 1;
      return true;
    }
  }
  return false;
}

int HaveChineseLengthFirst(std::u16string_view sourceStr) {
  const std::size_t nul = sourceStr.find(u'\0');
  return static_cast<int>(nul == std::u16string_view::npos ? sourceStr.size() : nul);
}

}  // namespace yanzhou
