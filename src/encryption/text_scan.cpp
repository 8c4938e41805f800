#include "encryption/text_scan.h"

#include "workeroperations/worker_operations.h"

namespace yanzhou {

CodeLookup::CodeLookup(const ArrStringCode& Code) : lowest_(0x10000, -1) {
  for (std::size_t index = 0; index < Code.size(); ++index) {
    const std::u16string& entry = Code[index];
    if (entry.size() == 1 && lowest_[entry[0]] < 0) {
      lowest_[entry[0]] = static_cast<std::int32_t>(index);
    }
  }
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
  static const CodeLookup anyTable(TMySecret::ArrStaticToDynamic(kBuiltInCodeTables[0]));
  return anyTable.LowestIndexOf(unit) >= 0;
}

}  // namespace yanzhou
