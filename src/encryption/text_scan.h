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
// hides every CJK unit after it from the piece that it stands in. The CR LF after a line can
// never be part of such a run, since no CJK unit follows it on its line. `visit` returns
// false to stop.
template <typename Visit>
void WalkScanPieces(const std::vector<std::u16string>& lines, Visit&& visit) {
  int position = 0;
  for (std::size_t lineIndex = 0; lineIndex < lines.size(); ++lineIndex) {
    const std::u16string_view line = lines[lineIndex];
    const int lineNumber = static_cast<int>(lineIndex);
    // `stop` is the first CJK or NUL unit at or after `i`: where the piece starting at `i` ends.
    std::size_t stop = 0;
    for (std::size_t i = 0; i < line.size();) {
      if (stop < i) stop = i;
      while (stop < line.size() && !IsChineseUnit(line[stop]) && line[stop] != u'\0') ++stop;
      const bool chineseAhead = stop < line.size() && IsChineseUnit(line[stop]);
      const std::size_t pieceEnd = chineseAhead && stop > i ? stop : i + 1;
      const bool alwaysRaw =
          pieceEnd - i == 1 && chineseAhead && stop > i && (line[i] < 32 || line[i] > 126);
      for (; i < pieceEnd; ++i, ++position) {
        if (!visit(ScanPiece{position, lineNumber, static_cast<int>(i), line[i], alwaysRaw}))
          return;
      }
    }
    if (lineIndex + 1 == lines.size()) break;
    const int column = static_cast<int>(line.size());
    if (!visit(ScanPiece{position++, lineNumber, column, u'\r', false})) return;
    if (!visit(ScanPiece{position++, lineNumber, column + 1, u'\n', false})) return;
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
