#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cipher/chinese_text.h"
#include "cipher/code_tables.h"
#include "encryption/find_result.h"

namespace yanzhou {

class WorkerOperations;

// The lowest table index of every code unit, so that a look-up costs one read instead of a
// walk through 20983 entries. Entries longer or shorter than one code unit never match.
class CodeLookup {
 public:
  explicit CodeLookup(const ArrStringCode& Code);
  std::int32_t LowestIndexOf(char16_t unit) const { return lowest_[unit]; }

 private:
  std::vector<std::int32_t> lowest_;
};

// One position as the scan cuts the text.
struct ScanPiece {
  int position;  // counted over the whole text
  int line;      // 0-based
  int column;    // 0-based, within the line
  char16_t unit;
  // A lone code unit outside 32-126 between a line start or CJK unit and the next CJK
  // unit: stored raw even when the table holds it.
  bool alwaysRaw;
};

// Walks the lines as the scan cuts them, in one pass: each line, with CR LF after every line
// but the last, is cut into single code units, except that a run of non-CJK units before a
// CJK unit is one piece, which matters only when it is one unit outside 32-126. A U+0000
// hides every CJK unit after it from the piece that it stands in. `visit` returns false to
// stop.
template <typename Visit>
void WalkScanPieces(const std::vector<std::u16string>& lines, Visit&& visit) {
  int position = 0;
  for (std::size_t lineIndex = 0; lineIndex < lines.size(); ++lineIndex) {
    std::u16string_view line = lines[lineIndex];
    const bool withBreak = lineIndex + 1 < lines.size();
    const std::size_t size = line.size() + (withBreak ? 2 : 0);
    const auto unitAt = [&](std::size_t i) -> char16_t {
      return i < line.size() ? line[i] : (i == line.size() ? u'\r' : u'\n');
    };
    // `stop` is the first CJK or NUL unit at or after `i`: where the piece starting at `i` ends.
    std::size_t stop = 0;
    for (std::size_t i = 0; i < size;) {
      if (stop < i) stop = i;
      while (stop < size && !IsChineseUnit(unitAt(stop)) && unitAt(stop) != u'\0') ++stop;
      const bool chineseAhead = stop < size && IsChineseUnit(unitAt(stop));
      const std::size_t pieceEnd = chineseAhead && stop > i ? stop : i + 1;
      const bool alwaysRaw =
          pieceEnd - i == 1 && chineseAhead && stop > i && (unitAt(i) < 32 || unitAt(i) > 126);
      for (; i < pieceEnd; ++i, ++position) {
        const ScanPiece piece{position, static_cast<int>(lineIndex), static_cast<int>(i),
                              unitAt(i), alwaysRaw};
        if (!visit(piece)) return;
      }
    }
  }
}

// Fills `result` for every position below its length: the lowest table index of the unit,
// or the unit itself where the table lacks it or the piece is always raw. Advances the
// progress bar once per position.
void ScanText(const std::vector<std::u16string>& lines, const CodeLookup& lookup,
              TFindResultObj& result, WorkerOperations& operations);

// Whether the unit is in the built-in tables (all three hold the same entries).
bool IsInCodeTables(char16_t unit);

}  // namespace yanzhou
