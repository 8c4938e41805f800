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
  const int length = static_cast<int>(result.FindArr.size());
  WalkScanPieces(lines, [&](const ScanPiece& piece) {
    if (piece.position >= length) return false;  // never past the counted length
    const std::int32_t index = piece.alwaysRaw ? -1 : lookup.LowestIndexOf(piece.unit);
    const auto at = static_cast<std::size_t>(piece.position);
    if (index >= 0) {
      result.FindArr[at] = index;
    } else {
      result.NotFindArr[at] = piece.unit;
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
