/*
 * Builds random texts piece by piece from a caller's generator, and prints texts as code units.
 * Both public generators go through Text, which passes on whether the pieces must be carriable.
 */
#include "support/text_shapes.h"

#include <cstdio>
#include <vector>

namespace yanzhou::testing {
namespace {

// Cases 0 to 12 are the carriable pieces and the rest follow them, so the smaller bound of 13 is
// enough to leave the others out. A new carriable case must go before case 13 and raise both
// bounds.
std::u16string Piece(std::mt19937& random, bool carriableOnly) {
  const auto pick = [&random](int n) { return static_cast<int>(random() % unsigned(n)); };
  const auto cjk = [&] { return static_cast<char16_t>(0x4E00 + pick(0x9FA5 - 0x4E00 + 1)); };
  switch (pick(carriableOnly ? 13 : 17)) {
    case 0:
      return std::u16string(1, cjk()) + cjk() + cjk();
    case 1:
      return std::u16string(1, cjk());
    case 2:
      return u"\u3000";
    case 3:
      return std::u16string(1, static_cast<char16_t>(u'a' + pick(26)));
    case 4:
      return std::u16string(1, static_cast<char16_t>(u'0' + pick(10)));
    case 5:
      return u"\r\n";
    case 6:
      return std::u16string(1, static_cast<char16_t>(u' ' + pick(95)));
    case 7:
      return u"\t";
    case 8:
      return u"\uFF0C";
    case 9:
      return u"\r";
    case 10:
      return u"\n";
    case 11:
      return u"\u3001";
    case 12:
      return std::u16string(1, cjk()) + u"\u3000" + cjk();
    case 13:
      return std::u16string(1, u'\0');
    case 14:
      return u"\U0001F600";
    case 15:
      // Either half of a surrogate pair, from D800 to DFFF.
      return std::u16string(1, static_cast<char16_t>(0xD800 + pick(0x800)));
    default:
      // The units just outside the range cjk() draws from, 4E00 to 9FA5.
      return std::u16string(1, pick(2) ? u'\u4DFF' : u'\u9FA6');
  }
}

// `length` is a lower bound: at length 5, four units plus a piece of three make 7, and the line
// break added one time in four makes 9.
std::u16string Text(std::mt19937& random, int length, bool carriableOnly) {
  std::u16string text;
  while (static_cast<int>(text.size()) < length) text += Piece(random, carriableOnly);
  if (random() % 4 == 0) text += u"\r\n";
  return text;
}

}  // namespace

std::u16string RandomText(std::mt19937& random, int length) {
  return Text(random, length, false);
}

std::u16string RandomCarriableText(std::mt19937& random, int length) {
  return Text(random, length, true);
}

std::string Describe(const std::u16string& text) {
  std::string described;
  for (const char16_t unit : text) {
    char hex[8];
    // Four digits, a space and the NUL take 6 of the 8 bytes.
    std::snprintf(hex, sizeof hex, "%04X ", static_cast<unsigned>(unit));
    described += hex;
  }
  return described;
}

}  // namespace yanzhou::testing
