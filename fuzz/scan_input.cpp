/*
 * Scans one text twice, with the `CodeLookup` used by `ScanText` and with the literal search, and
 * compares the two results position by position. The header picks the code table and the length,
 * and the rest becomes UTF-16 text. Built-in tables and the literal answers for them are kept for
 * the life of the process, while a small table is made from the text for a single input.
 */
#include "scan_input.h"

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include "cipher/chinese_text.h"
#include "cipher/my_secret.h"
#include "encryption/text_scan.h"
#include "observing_operations.h"
#include "reference/literal_algorithms.h"

namespace yanzhou::fuzzing {
namespace {

// A code table with its look-up.
struct Table {
  explicit Table(ArrStringCode entries, std::size_t lookups = SIZE_MAX)
      : code(std::move(entries)), lookup(code, lookups) {}
  Table(const Table&) = delete;  // the look-up refers to this object's own entries
  Table& operator=(const Table&) = delete;
  // Must stay declared before `lookup`, which is built from it; members are initialized in
  // declaration order.
  ArrStringCode code;
  CodeLookup lookup;
};

// The built-in tables, made once per process.
const Table& BuiltInTable(int select) {
  static const std::array<Table, 3> tables = {
      Table(TMySecret::ArrStaticToDynamic(kBuiltInCodeTables[0])),
      Table(TMySecret::ArrStaticToDynamic(kBuiltInCodeTables[1])),
      Table(TMySecret::ArrStaticToDynamic(kBuiltInCodeTables[2]))};
  return tables[static_cast<std::size_t>(select)];
}

// The literal search's answers for a built-in table, each searched for once per process:
// the same search for every unit of every input would walk 20983 entries each time. A unit
// that no entry holds is not searched for at all.
class RememberedLiteralFind {
 public:
  explicit RememberedLiteralFind(const ArrStringCode& code)
      : code_(code), found_(0x10000, kNowhere) {
    // Marks the units that some one-unit entry holds as still to be searched. Longer and empty
    // entries cannot equal a single unit, so they leave the mark at `kNowhere`.
    for (std::size_t k = 0; k < code.size(); ++k) {
      if (code[k].size() == 1) found_[code[k][0]] = kUnknown;
    }
  }

  int operator()(char16_t unit) {
    // A reference into `found_`, so the answer of the search is stored at once and the next call
    // for this unit returns it directly.
    int& found = found_[unit];
    if (found == kUnknown) found = reference::LiteralFind(code_, kCodeTableSize, unit);
    return found;
  }

 private:
  static constexpr int kNowhere = -1;
  static constexpr int kUnknown = -2;
  const ArrStringCode& code_;
  std::vector<int> found_;
};

RememberedLiteralFind& LiteralFindIn(int select) {
  // Making these calls `BuiltInTable` first, so its tables are finished earlier and destroyed
  // later than the finders that refer to them.
  static std::array<RememberedLiteralFind, 3> finds = {RememberedLiteralFind(BuiltInTable(0).code),
                                                       RememberedLiteralFind(BuiltInTable(1).code),
                                                       RememberedLiteralFind(BuiltInTable(2).code)};
  return finds[static_cast<std::size_t>(select)];
}

// For "abcdefgh" the entries are a, b, cd, an empty one, e, f, gh, an empty one, and a again: nine
// in all. Here d is found nowhere, as it occurs only inside cd. If the text ends at the third
// unit, `substr` gives one unit, which can match. An empty text gives an empty table.
ArrStringCode SmallTable(const std::u16string& text) {
  std::vector<std::u16string> code;
  for (std::size_t i = 0; i < std::min<std::size_t>(text.size(), 8); ++i) {
    switch (i % 4) {
      case 2:
        code.push_back(text.substr(i, 2));
        break;
      case 3:
        code.emplace_back();
        break;
      default:
        code.emplace_back(1, text[i]);
    }
  }
  if (!text.empty()) code.emplace_back(1, text[0]);  // a later duplicate never wins
  return ArrStringCode(std::move(code));
}

// The units of the text as the scan walks it: each line and a CR LF after all but the last.
std::size_t WalkedUnits(const std::vector<std::u16string>& lines) {
  std::size_t units = 0;
  for (const std::u16string& line : lines) units += line.size() + 2;
  // Lines "ab" and "c" give 4 + 3 - 2 = 5 units. Without the test for no lines, 0 - 2 would wrap
  // to a huge number.
  return lines.empty() ? 0 : units - 2;
}

}  // namespace

std::optional<std::string> CheckScanInput(std::span<const std::uint8_t> bytes) {
  std::array<std::uint8_t, kScanHeaderSize> header{};
  std::copy_n(bytes.begin(), std::min(bytes.size(), header.size()), header.begin());
  const auto body = bytes.subspan(std::min(bytes.size(), kScanHeaderSize));
  std::u16string text;
  for (std::size_t at = 0; at + 1 < body.size(); at += 2) {
    text.push_back(static_cast<char16_t>(body[at] | (body[at + 1] << 8)));
  }

  const int select = header[0] & 3;
  std::optional<Table> own;
  if (select == 3) own.emplace(SmallTable(text), text.size() + 2);  // a CR LF at most besides
  const Table& table = own ? *own : BuiltInTable(select);
  const ArrStringCode& code = table.code;
  const int given = header[1] | (header[2] << 8);
  // Gives lengths from 0 to the text's size plus 7, so results both too short and too long for the
  // text are tried. With 5 units and 300 given, 300 % 13 = 1. The added 8 also keeps the divisor
  // from being 0.
  const int length = (header[0] & 4) != 0 ? given % (static_cast<int>(text.size()) + 8)
                                          : HaveChineseLengthFirst(text);
  const std::vector<std::u16string> lines = SplitSourceLines(text);

  TFindResultObj scanned = TFindResultObj::Created(length);
  ObservingOperations operations;
  ScanText(lines, table.lookup, scanned, operations);
  TFindResultObj literal = TFindResultObj::Created(length);
  if (own) {
    reference::LiteralScan(lines, code, static_cast<int>(code.size()), literal);
  } else {
    // `std::ref` passes the shared finder itself, so answers found now remain for later inputs.
    reference::LiteralScan(lines, std::ref(LiteralFindIn(select)), literal);
  }

  const auto size = static_cast<std::size_t>(length);
  // Checked before the loop, which indexes both arrays up to `size`.
  if (scanned.FindArr.size() != size || scanned.NotFindArr.size() != size) {
    return "the scan result no longer has its length " + std::to_string(length);
  }
  for (std::size_t p = 0; p < size; ++p) {
    if (scanned.FindArr[p] != literal.FindArr[p] ||
        scanned.NotFindArr[p] != literal.NotFindArr[p]) {
      return "position " + std::to_string(p) + " holds index " +
             std::to_string(scanned.FindArr[p]) + " and unit " +
             std::to_string(scanned.NotFindArr[p]) + ", the literal scan gives " +
             std::to_string(literal.FindArr[p]) + " and " + std::to_string(literal.NotFindArr[p]);
    }
  }
  // Positions past either the result's end or the text's end are not recorded: 5 walked units give
  // 3 advances for length 3, and 5 for length 10.
  const auto recorded = static_cast<long long>(std::min(size, WalkedUnits(lines)));
  if (operations.What().advances != recorded) {
    return "the progress bar advanced " + std::to_string(operations.What().advances) +
           " times for " + std::to_string(recorded) + " positions";
  }
  return std::nullopt;
}

}  // namespace yanzhou::fuzzing
