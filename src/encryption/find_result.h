#pragma once

#include "cipher/my_secret.h"

namespace yanzhou {

// What the scan records for one text: per position the table index found, or the code unit
// stored raw.
class TFindResultObj {
 public:
  static TFindResultObj Created(int ArrLength) {
    TFindResultObj result;
    result.longValue = ArrLength;
    result.FindArr.assign(static_cast<std::size_t>(ArrLength), -1);
    result.NotFindArr.assign(static_cast<std::size_t>(ArrLength), kNoRawUnit);
    return result;
  }

  // The code unit per position for none: a U+0000 ends the counted text, so it is never
  // recorded raw.
  static constexpr char16_t kNoRawUnit = u'\0';

  ArrInteger FindArr;                // table index per position; -1 where none
  std::vector<char16_t> NotFindArr;  // the raw code unit per position; kNoRawUnit where none
  int EncodeSelect = -1;
  int longValue = 0;
};

}  // namespace yanzhou
