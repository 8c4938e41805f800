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
    result.NotFindArr.resize(static_cast<std::size_t>(ArrLength));
    return result;
  }

  ArrInteger FindArr;       // table index per position; -1 where none
  ArrStringCode NotFindArr;  // the raw code unit per position; empty where none
  int EncodeSelect = -1;
  int longValue = 0;
};

}  // namespace yanzhou
