#pragma once

#include <array>
#include <string>
#include <vector>

namespace yanzhou {

inline constexpr int kCodeTableSize = 20983;
inline constexpr int kCodeTableCount = 3;

// A built-in code table: entry k is the one code unit of table index k.
using ArrOriginCode = std::array<char16_t, kCodeTableSize>;
// An object's own code table: entry k is the text of table index k.
using ArrStringCode = std::vector<std::u16string>;

// The three built-in tables, numbered 0, 1 and 2: three orders of the same 20983 entries.
// Fixed for good: a result folder names its table by number.
extern const std::array<ArrOriginCode, kCodeTableCount> kBuiltInCodeTables;

}  // namespace yanzhou
