#pragma once

#include <cstdint>
#include <vector>

#include "cipher/code_tables.h"

namespace yanzhou {

class WorkerOperations;

// Code numbers, one per table index.
using ArrInteger = std::vector<std::int32_t>;

inline constexpr std::int32_t kLowestCodeNumber = 10000000;
inline constexpr std::int32_t kHighestCodeNumber = 999999999;

// The code table with which one text is encrypted or decrypted: a private copy of one of
// the built-in tables.
class TMySecret {
 public:
  // Picks one of the three built-in tables at random, after reseeding the generator.
  static TMySecret Create(int longValue);
  // Takes built-in table `Select`; for any other number the object has no table.
  static TMySecret Created(int Select);
  static ArrStringCode ArrStaticToDynamic(const ArrOriginCode& Code);

  // Reseeds the generator from the clock, then draws a code number.
  static std::int32_t GeneratorNumber();

  // `Sn` pairwise distinct code numbers, with the progress and the closing message of their
  // making reported through `operations`.
  ArrInteger DynamicCode(WorkerOperations& operations) const;

  ArrStringCode Code;
  int Sn = 0;
  int EncodeSelect = 0;
  int longValue = 0;

 private:
  void TakeBuiltInTable(int select);
};

}  // namespace yanzhou
