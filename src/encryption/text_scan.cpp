#include "encryption/text_scan.h"

#include <algorithm>

#include "workeroperations/worker_operations.h"

namespace yanzhou {

namespace {

// Searching costs about a read of an entry (a few microseconds for the 20983 units of a
// built-in table); filling the slots, about 16 such searches.
constexpr std::size_t kSearchedEntriesAtMost = std::size_t{16} * kCodeTableSize;

}  // namespace

CodeLookup::CodeLookup(const ArrStringCode& Code, std::size_t lookups) : code_(Code) {
  if (Code.size() == 0 || lookups <= kSearchedEntriesAtMost / Code.size()) return;
  lowest_.assign(0x10000, -1);
  for (std::size_t index = 0; index < Code.size(); ++index) {
    const std::u16string_view entry = Code[index];
    if (entry.size() == 1 && lowest_[entry[0]] < 0) {
      lowest_[entry[0]] = static_cast<std::int32_t>(index);
    }
  }
}

std::int32_t CodeLookup::Search(char16_t unit) const {
  if (const ArrOriginCode* const builtIn = code_.BuiltIn()) {
    const auto found = std::find(builtIn->begin(), builtIn->end(), unit);
    return found == builtIn->end() ? -1 : static_cast<std::int32_t>(found - builtIn->begin());
  }
  for (std::size_t index = 0; index < code_.size(); ++index) {
    const std::u16string_view entry = code_[index];
    if (entry.size() == 1 && entry[0] == unit) return static_cast<std::int32_t>(index);
  }
  return -1;
}

void ScanText(const std::vector<std::u16string>& lines, const CodeLookup& lookup,
              TFindResultObj& result, WorkerOperations& operations) {
  // Both arrays hold `length` entries, and no position at or past it is written.
  const int length = static_cast<int>(result.FindArr.size());
  std::int32_t* const found = result.FindArr.data();
  char16_t* const raw = result.NotFindArr.data();
  WalkScanPieces(lines, [&](const ScanPiece& piece) {
    if (piece.position >= length) return false;
    const std::int32_t index = piece.alwaysRaw ? -1 : lookup.LowestIndexOf(piece.unit);
    if (index >= 0) {
      found[piece.position] = index;
    } else {
      raw[piece.position] = piece.unit;
    }
    operations.AdvanceProgress();
    return true;
  });
}

bool IsInCodeTables(char16_t unit) {
  if (IsChineseUnit(unit)) return true;  // every table holds all of U+4E00 to U+9FA5
  // The few others (79 distinct ones), gathered once from a table.
  static const std::vector<char16_t> others = [] {
    std::vector<char16_t> units;
    for (const char16_t entry : kBuiltInCodeTables[0]) {
      if (!IsChineseUnit(entry)) units.push_back(entry);
    }
    std::sort(units.begin(), units.end());
    return units;
  }();
  return std::binary_search(others.begin(), others.end(), unit);
}

}  // namespace yanzhou
