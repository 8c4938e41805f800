/*
 * Before a scan, the check walks the text and repeats the scan's own choice between table index
 * and raw unit, stopping at the first character a raw record would lose. After the scan, its
 * per-position arrays become the records: an index is exchanged for its code number, a raw unit is
 * converted through the code page. The two must use the same codec, or the check proves nothing
 * about the records.
 */
#include "encryption/record_building.h"

#include "encryption/text_scan.h"
#include "platform/text.h"

namespace yanzhou {

std::vector<TDataRecord> BuildDataRecords(const TFindResultObj& found,
                                          const ArrInteger& codeNumbers,
                                          platform::AnsiCodec& codec) {
  std::vector<TDataRecord> records(static_cast<std::size_t>(found.longValue));
  for (std::size_t p = 0; p < records.size(); ++p) {
    const std::int32_t index = found.FindArr[p];
    if (index != -1) records[p].CodeNumber = codeNumbers.at(static_cast<std::size_t>(index));
    const char16_t raw = found.NotFindArr[p];
    if (raw != TFindResultObj::kNoRawUnit)
      records[p].RawText = ShortAnsiText::From(codec.FromUnicode(raw));
  }
  return records;
}

namespace {

// The character that starts at `column` of `line`; a line break after the line is its unit.
char32_t CharacterAt(std::u16string_view line, std::size_t column, char16_t unit) {
  if (platform::IsHighSurrogate(unit) && column + 1 < line.size() &&
      platform::IsLowSurrogate(line[column + 1])) {
    // The units D83D and DE00 give 0x10000 + 0xF400 + 0x200 = U+1F600.
    return 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (char32_t{line[column + 1]} - 0xDC00);
  }
  return unit;
}

}  // namespace

std::optional<UncarriableUnit> FindFirstUncarriable(const std::vector<std::u16string>& lines,
                                                    platform::AnsiCodec& codec) {
  std::optional<UncarriableUnit> first;
  WalkScanPieces(lines, [&](const ScanPiece& piece) {
    // Must match the choice in ScanText: a table character the code page lacks still passes,
    // unless its piece is always raw.
    const bool raw = piece.alwaysRaw || !IsInCodeTables(piece.unit);
    if (piece.unit == u'\0' || (raw && !codec.CarriesUnchanged(piece.unit))) {
      const std::u16string& line = lines[static_cast<std::size_t>(piece.line)];
      first =
          UncarriableUnit{piece.line + 1, piece.column + 1,
                          CharacterAt(line, static_cast<std::size_t>(piece.column), piece.unit)};
      return false;
    }
    return true;
  });
  return first;
}

}  // namespace yanzhou
