/*
 * Checks ScanText position by position, against results written by hand and against the reference
 * LiteralScan. Both scans get the same preparation: a result sized by HaveChineseLengthFirst and
 * the lines cut by SplitSourceLines. PositionsOf then turns either result into a list of Position
 * values, so that the two can be compared directly. Random texts extend the comparison beyond the
 * listed cases.
 */
#include <gtest/gtest.h>

#include <random>

#include "cipher/chinese_text.h"
#include "encryption/text_scan.h"
#include "reference/literal_algorithms.h"
#include "support/recording_operations.h"
#include "support/text_shapes.h"
#include "workeroperations/worker_operations.h"

namespace yanzhou {
namespace {

using testing::RecordingOperations;

struct Scanned {
  TFindResultObj found;
  long long progressSteps = 0;
};

Scanned ScanWith(const std::u16string& text, const ArrStringCode& Code) {
  Scanned scanned{TFindResultObj::Created(HaveChineseLengthFirst(text))};
  RecordingOperations operations;
  ScanText(SplitSourceLines(text), CodeLookup(Code), scanned.found, operations);
  // Adds up the number of every recorded event, whatever its kind.
  for (const auto& event : operations.Events()) scanned.progressSteps += event.number;
  return scanned;
}

TFindResultObj LiteralScanOf(const std::u16string& text, const ArrStringCode& Code) {
  TFindResultObj found = TFindResultObj::Created(HaveChineseLengthFirst(text));
  // The reference takes the table itself and its size, where ScanText takes a CodeLookup built
  // from it.
  reference::LiteralScan(SplitSourceLines(text), Code, static_cast<int>(Code.size()), found);
  return found;
}

// What one position holds: a table index, a raw unit, or nothing at all.
struct Position {
  int index = -1;
  std::u16string raw;
  bool operator==(const Position&) const = default;
};

// FindArr and NotFindArr run in parallel, one entry per position; kNoRawUnit becomes an empty
// string.
std::vector<Position> PositionsOf(const TFindResultObj& found) {
  std::vector<Position> positions;
  for (std::size_t p = 0; p < found.FindArr.size(); ++p) {
    const char16_t raw = found.NotFindArr[p];
    positions.push_back(
        {found.FindArr[p], raw == TFindResultObj::kNoRawUnit ? u"" : std::u16string(1, raw)});
  }
  return positions;
}

const ArrStringCode& Table0() {
  static const ArrStringCode code = TMySecret::ArrStaticToDynamic(kBuiltInCodeTables[0]);
  return code;
}

// The first match is the lowest index, which is what the scan must choose among repeated entries.
int IndexOf(char16_t unit) {
  const ArrStringCode& code = Table0();
  for (std::size_t k = 0; k < code.size(); ++k) {
    if (code[k] == std::u16string(1, unit)) return static_cast<int>(k);
  }
  return -1;
}

// For a unit missing from the table this equals Nothing(), so use it only with units the table
// holds.
Position Found(char16_t unit) {
  return {IndexOf(unit), {}};
}
Position Raw(char16_t unit) {
  return {-1, std::u16string(1, unit)};
}
Position Nothing() {
  return {};
}

struct ScanCase {
  const char* name;
  std::u16string text;
  std::vector<Position> expected;
};

TEST(ScanText, RecordsEveryPositionAsTheLinesAreCut) {
  // An ideographic space is found in the table at a line end or beside "a", but stays raw when it
  // stands alone before a CJK unit. A final line break is counted in the length yet never
  // recorded, so "ab\r\n" has four positions and the last two stay empty.
  const std::vector<ScanCase> cases = {
      {"one unit three times", u"aaa", {Found(u'a'), Found(u'a'), Found(u'a')}},
      {"two lines", u"ab\r\nc", {Found(u'a'), Found(u'b'), Raw(u'\r'), Raw(u'\n'), Found(u'c')}},
      {"empty middle line",
       u"x\r\n\r\ny",
       {Found(u'x'), Raw(u'\r'), Raw(u'\n'), Raw(u'\r'), Raw(u'\n'), Found(u'y')}},
      {"final line break", u"ab\r\n", {Found(u'a'), Found(u'b'), Nothing(), Nothing()}},
      {"line break alone", u"\r\n", {Nothing(), Nothing()}},
      {"ideographic space alone between CJK",
       u"中\u3000国",
       {Found(u'中'), Raw(u'\u3000'), Found(u'国')}},
      {"ideographic space alone at line start", u"\u3000中", {Raw(u'\u3000'), Found(u'中')}},
      {"ideographic space at line end", u"中\u3000", {Found(u'中'), Found(u'\u3000')}},
      {"ideographic space beside another unit",
       u"\u3000a中",
       {Found(u'\u3000'), Found(u'a'), Found(u'中')}},
      {"second line starts with a lone unit",
       u"a\r\n\u3000中",
       {Found(u'a'), Raw(u'\r'), Raw(u'\n'), Raw(u'\u3000'), Found(u'中')}},
      {"tab alone between CJK", u"中\t国", {Found(u'中'), Raw(u'\t'), Found(u'国')}},
      {"surrogate pair", u"\U0001F600", {Raw(u'\xD83D'), Raw(u'\xDE00')}},
      {"digits only", u"123", {Raw(u'1'), Raw(u'2'), Raw(u'3')}},
      {"tripled entry takes its lowest index", u".", {Found(u'.')}},
  };
  for (const ScanCase& c : cases) {
    const Scanned scanned = ScanWith(c.text, Table0());
    EXPECT_EQ(PositionsOf(scanned.found), c.expected) << c.name;
    EXPECT_EQ(PositionsOf(LiteralScanOf(c.text, Table0())), c.expected) << c.name;
  }
}

TEST(ScanText, AdvancesOncePerRecordedPosition) {
  EXPECT_EQ(ScanWith(u"ab\r\nc", Table0()).progressSteps, 5);
  // Four positions, but the two of the final line break are not recorded and so bring no progress.
  EXPECT_EQ(ScanWith(u"ab\r\n", Table0()).progressSteps, 2);
}

TEST(ScanText, MatchesOnlyOneUnitEntriesAndTheLowestIndex) {
  // "a" is at 5 and "b" at both 1 and 3, so 1 wins. The entry "ab" is passed over although the
  // text begins with it, and "c" is in no entry and stays raw.
  ArrStringCode code = {u"ab", u"b", u"x", u"b", u"", u"a"};
  const std::vector<Position> expected = {{5, {}}, {1, {}}, {-1, u"c"}};
  EXPECT_EQ(PositionsOf(ScanWith(u"abc", code).found), expected);
  EXPECT_EQ(PositionsOf(LiteralScanOf(u"abc", code)), expected);
}

TEST(ScanText, NeverWritesPastTheCountedLength) {
  // Room for three positions, while the lines below hold eight units; the scan must stop after
  // "abc".
  TFindResultObj found = TFindResultObj::Created(3);
  RecordingOperations operations;
  ScanText({u"abcdef", u"gh"}, CodeLookup(Table0()), found, operations);
  EXPECT_EQ(found.FindArr.size(), 3u);
  EXPECT_EQ(PositionsOf(found), (std::vector{Found(u'a'), Found(u'b'), Found(u'c')}));
}

TEST(ScanText, GivesTheLiteralResultOnRandomTextsOfEveryShape) {
  // The fixed seed makes a failing round repeatable.
  std::mt19937 random(20261214);
  for (int round = 0; round < 400; ++round) {
    const std::u16string text = testing::RandomText(random, 1 + round % 120);
    // The three tables take turns. As 120 is a multiple of 3, a given size argument always meets
    // the same table.
    const int table = round % 3;
    const ArrStringCode code =
        TMySecret::ArrStaticToDynamic(kBuiltInCodeTables[std::size_t(table)]);
    ASSERT_EQ(PositionsOf(ScanWith(text, code).found), PositionsOf(LiteralScanOf(text, code)))
        << "round " << round << ": " << testing::Describe(text);
  }
}

}  // namespace
}  // namespace yanzhou
