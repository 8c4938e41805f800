#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cipher/chinese_text.h"
#include "cipher/code_tables.h"
#include "encryption/find_result.h"

namespace yanzhou {

class WorkerOperations;

// The lowest table index of a code unit, -1 when the table lacks it. Entries longer or
// shorter than one code unit never match. Sized to the run: when the look-ups to come are
// few for the table's size, the table itself is searched; otherwise a slot for every code
// unit is filled once, so that a look-up costs one read instead of a walk through 20983
// entries. `Code` must outlive the look-up.
class CodeLookup {
 public:
  // `lookups`: how many look-ups are to come, at most.
  explicit CodeLookup(const ArrStringCode& Code, std::size_t lookups = SIZE_MAX);

  std::int32_t LowestIndexOf(char16_t unit) const {
    // Every code unit has a slot, so the look-up needs no bounds check.
    if (!lowest_.empty()) return lowest_.data()[unit];
    return Search(unit);
  }

 private:
  std::int32_t Search(char16_t unit) const;

  const ArrStringCode& code_;  // searched when there are no slots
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

// Walks the lines as the scan cuts them, in one pass. Each line, with CR LF after every line
// but the last, is cut into pieces from the front: a CJK unit is a piece of its own; a run of
// other units that ends before a CJK unit is one piece, which matters only when it is one
// unit outside 32-126 (always stored raw); a run that ends at a U+0000 or at the end of the
// line, the U+0000 included, is cut unit by unit, since no CJK unit lies ahead of it. The
// CR LF after a line belongs to no run, since no CJK unit follows it on its line. `visit`
// returns false to stop.
template <typename Visit>
void WalkScanPieces(const std::vector<std::u16string>& lines, Visit&& visit) {
  int position = 0;
  for (std::size_t lineIndex = 0; lineIndex < lines.size(); ++lineIndex) {
    const char16_t* const units = lines[lineIndex].data();  // the hot loop reads it unchecked
    const std::size_t size = lines[lineIndex].size();
    const int lineNumber = static_cast<int>(lineIndex);
    const auto visitRun = [&](std::size_t from, std::size_t to, bool alwaysRaw) {
      for (std::size_t i = from; i < to; ++i) {
        if (!visit(ScanPiece{position++, lineNumber, static_cast<int>(i), units[i], alwaysRaw})) {
          return false;
        }
      }
      return true;
    };
    for (std::size_t i = 0; i < size;) {
      if (IsChineseUnit(units[i])) {
        if (!visitRun(i, i + 1, false)) return;
        ++i;
        continue;
      }
      std::size_t stop = i;
      while (stop < size && !IsChineseUnit(units[stop]) && units[stop] != u'\0') ++stop;
      if (stop < size && IsChineseUnit(units[stop])) {
        const bool alwaysRaw = stop - i == 1 && (units[i] < 32 || units[i] > 126);
        if (!visitRun(i, stop, alwaysRaw)) return;
        i = stop;
      } else {
        const std::size_t end = stop < size ? stop + 1 : stop;  // a U+0000 is cut alone too
        if (!visitRun(i, end, false)) return;
        i = end;
      }
    }
    if (lineIndex + 1 == lines.size()) break;
    const int column = static_cast<int>(size);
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
