#pragma once

#include <optional>
#include <string>
#include <vector>

#include "encryption/find_result.h"
#include "platform/code_page.h"
#include "resultfolder/records.h"

namespace yanzhou {

// One Data.dat record per position below the scan result's length: the code number of the
// table index found, or -1 and the raw unit in the ANSI code page, cut to 2 bytes.
std::vector<TDataRecord> BuildDataRecords(const TFindResultObj& found,
                                          const ArrInteger& codeNumbers,
                                          platform::AnsiCodec& codec);

// A character that a raw record could not carry back unchanged, or a U+0000, which would end
// the text's counted length there.
struct UncarriableUnit {
  int line;    // 1-based
  int column;  // 1-based, in code units
  // The character there: a surrogate pair's code point, or the unit itself when it stands
  // alone.
  char32_t character;
};

std::optional<UncarriableUnit> FindFirstUncarriable(const std::vector<std::u16string>& lines,
                                                    platform::AnsiCodec& codec);

}  // namespace yanzhou
