/*
 * Tests the code tables, the text helpers and the drawing of distinct random numbers without
 * running a whole encryption. The tables are checked in two ways, by a hash that fixes their order
 * and by counting their entries. Random results are tested for range, distinctness and rough
 * spread, while scripted draws make clashes repeatable and compare DrawDistinctNumbers with a
 * literal rescan used as reference. RecordingOperations stands in for the user interface and keeps
 * the calls in order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "cipher/chinese_text.h"
#include "cipher/distinct_numbers.h"
#include "cipher/my_secret.h"
#include "reference/literal_algorithms.h"
#include "support/recording_operations.h"

namespace yanzhou {
namespace {

using testing::RecordingOperations;
using Kind = RecordingOperations::Kind;

// 64-bit FNV-1a over the table's units, the low byte of each first: U+4E2D feeds 2D, then 4E.
// Fixing the byte order makes the hash the same on every platform, and the multiplication wraps
// modulo 2^64 as the algorithm intends.
std::uint64_t Fnv1a64(const ArrOriginCode& table) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const char16_t unit : table) {
    for (const unsigned byte : {unit & 0xFFu, unsigned{unit} >> 8}) {
      hash = (hash ^ byte) * 0x100000001b3ULL;
    }
  }
  return hash;
}

// Result folders name their table by number: these orders may never change.
TEST(CodeTables, AreThePinnedOrders) {
  // A mismatch means that a table changed, even if just two entries traded places.
  EXPECT_EQ(Fnv1a64(kBuiltInCodeTables[0]), 0x3ed219a0b74a85d7ULL);
  EXPECT_EQ(Fnv1a64(kBuiltInCodeTables[1]), 0x79a86cf04254f233ULL);
  EXPECT_EQ(Fnv1a64(kBuiltInCodeTables[2]), 0x31d5412fdaca2313ULL);
}

TEST(CodeTables, HoldTheSameEntriesInDifferentOrders) {
  for (const ArrOriginCode& table : kBuiltInCodeTables) {
    std::map<char16_t, int> occurrences;
    for (const char16_t unit : table) ++occurrences[unit];

    // U+4E00 to U+9FA5 are 20902 units, each present exactly once. The map gives 0 for an absent
    // unit, so a gap fails as well.
    for (char16_t cjk = 0x4E00; cjk <= 0x9FA5; ++cjk) ASSERT_EQ(occurrences[cjk], 1) << int{cjk};
    std::map<char16_t, int> others;
    for (const auto& [unit, count] : occurrences) {
      if (!IsChineseUnit(unit)) others[unit] = count;
    }
    // 79 other units, one of them three times, make 78 + 3 = 81 entries; with the 20902 above that
    // is the table size of 20983. Letters and the two spaces account for 54 of the 79, which
    // leaves 25 punctuation marks.
    EXPECT_EQ(others.size(), 79u);
    EXPECT_EQ(std::count_if(others.begin(), others.end(), [](auto& e) { return e.second == 3; }),
              1);
    EXPECT_EQ(std::count_if(others.begin(), others.end(), [](auto& e) { return e.second == 1; }),
              78);
    EXPECT_EQ(others.count(u' '), 1u);
    EXPECT_EQ(others.count(u'\u3000'), 1u);
    for (char16_t letter = u'A'; letter <= u'Z'; ++letter) EXPECT_EQ(others.count(letter), 1u);
    for (char16_t letter = u'a'; letter <= u'z'; ++letter) EXPECT_EQ(others.count(letter), 1u);
    for (const auto& [unit, count] : others) {
      const bool asciiPunctuation = unit > 32 && unit < 127 && !std::isalnum(unit);
      EXPECT_TRUE(asciiPunctuation || unit == u' ' || unit == u'\u3000' || std::isalpha(unit))
          << int{unit};
      // Digits are in none of the tables.
      EXPECT_FALSE(unit >= u'0' && unit <= u'9');
    }
  }
  EXPECT_NE(kBuiltInCodeTables[0], kBuiltInCodeTables[1]);
  EXPECT_NE(kBuiltInCodeTables[1], kBuiltInCodeTables[2]);
  EXPECT_NE(kBuiltInCodeTables[0], kBuiltInCodeTables[2]);
  // Sorting removes the order, so equality here means the same entries with the same counts,
  // including which unit occurs three times.
  for (int t = 1; t < kCodeTableCount; ++t) {
    ArrOriginCode a = kBuiltInCodeTables[0];
    ArrOriginCode b = kBuiltInCodeTables[static_cast<std::size_t>(t)];
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b);
  }
}

TEST(TMySecretCreated, TakesTheNumberedTableOrNone) {
  for (int select = 0; select < kCodeTableCount; ++select) {
    const TMySecret secret = TMySecret::Created(select);
    ASSERT_EQ(secret.Sn, kCodeTableSize);
    ASSERT_EQ(secret.Code.size(), std::size_t{kCodeTableSize});
    for (std::size_t k = 0; k < secret.Code.size(); ++k) {
      ASSERT_EQ(secret.Code[k], std::u16string(1, kBuiltInCodeTables[std::size_t(select)][k]));
    }
  }
  // 3 is the first number past the last table. An unknown number gives an empty secret rather than
  // some default table.
  for (const int select : {3, -1, 1000}) {
    const TMySecret secret = TMySecret::Created(select);
    EXPECT_EQ(secret.Sn, 0);
    EXPECT_TRUE(secret.Code.empty());
  }
}

TEST(TMySecretCreate, PicksEachTableAboutAThirdOfTheTime) {
  std::map<int, int> picks;
  for (int i = 0; i < 300; ++i) {
    const TMySecret secret = TMySecret::Create(17);
    ASSERT_GE(secret.EncodeSelect, 0);
    ASSERT_LT(secret.EncodeSelect, 3);
    ASSERT_EQ(secret.longValue, 17);
    ASSERT_EQ(secret.Sn, kCodeTableSize);
    // One entry is enough to tie the loaded table to the number reported in EncodeSelect.
    ASSERT_EQ(secret.Code[5],
              std::u16string(1, kBuiltInCodeTables[std::size_t(secret.EncodeSelect)][5]));
    ++picks[secret.EncodeSelect];
  }
  // With even odds each table is expected about 100 times in 300, with a standard deviation near
  // 8, so a bound of 50 hardly ever fails by chance.
  for (int select = 0; select < 3; ++select) EXPECT_GT(picks[select], 50) << select;
}

TEST(TMySecret, CopyIsItsOwn) {
  TMySecret first = TMySecret::Created(1);
  const TMySecret second = TMySecret::Created(1);
  // Changing one secret must reach neither another made from the same table nor the table itself.
  first.Code[0] = std::u16string(1, u'X');
  EXPECT_EQ(second.Code[0], std::u16string(1, kBuiltInCodeTables[1][0]));
  EXPECT_NE(kBuiltInCodeTables[1][0], u'X');
}

struct ChineseCase {
  std::u16string text;
  bool found;
  int position;  // what posInt holds afterwards; it starts at -7
};

TEST(IsHaveChinese, FindsTheFirstCjkUnitBeforeAnyNul) {
  // Positions count from 1, so "ab中" gives 3, and a search without a hit leaves the variable at
  // -7. U+4DFF and U+9FA6 lie just outside the range, and U+2000B consists of two surrogates,
  // neither of them inside it. The explicit length 4 keeps the NUL in the string, and the 中 after
  // it must not be found.
  const std::vector<ChineseCase> cases = {
      {u"", false, -7},
      {u"abcXYZ", false, -7},
      {u"ab\u4E2D", true, 3},
      {u"\u4E00abc", true, 1},
      {u"\u9FA5", true, 1},
      {u"\u4DFF\u9FA6\u3000\u3400", false, -7},
      {u"\U0002000B", false, -7},
      {std::u16string(u"ab\0\u4E2D", 4), false, -7},
      {u"12\u3000\u4E2D\u4E00", true, 4},
  };
  for (const ChineseCase& c : cases) {
    int position = -7;
    EXPECT_EQ(IsHaveChinese(c.text, position), c.found) << testing::ToUtf8(c.text);
    EXPECT_EQ(position, c.position) << testing::ToUtf8(c.text);
  }
}

TEST(HaveChineseLengthFirst, CountsUpToTheFirstNul) {
  EXPECT_EQ(HaveChineseLengthFirst(u""), 0);
  EXPECT_EQ(HaveChineseLengthFirst(u"\u4E2D\u6587abc"), 5);
  // The explicit length carries the NUL and "cd" into the call; the count still stops at 2.
  EXPECT_EQ(HaveChineseLengthFirst(std::u16string(u"ab\0cd", 5)), 2);
  EXPECT_EQ(HaveChineseLengthFirst(std::u16string(u"\0", 1)), 0);
}

TEST(GeneratorNumber, StaysInRange) {
  std::set<std::int32_t> seen;
  for (int i = 0; i < 10000; ++i) {
    const std::int32_t number = TMySecret::GeneratorNumber();
    ASSERT_GE(number, kLowestCodeNumber);
    ASSERT_LE(number, kHighestCodeNumber);
    seen.insert(number);
  }
  EXPECT_GT(seen.size(), 9990u);  // reseeding at every draw must not repeat the clock's seeds
}

TEST(DynamicCode, GivesDistinctNumbersWithProgressThenTheMessage) {
  const TMySecret secret = TMySecret::Created(0);
  RecordingOperations operations;
  const ArrInteger numbers = secret.DynamicCode(operations);

  ASSERT_EQ(numbers.size(), std::size_t{kCodeTableSize});
  // A set drops repeats, so equal sizes prove that all numbers differ.
  EXPECT_EQ(std::set<std::int32_t>(numbers.begin(), numbers.end()).size(), numbers.size());
  for (const std::int32_t number : numbers) {
    ASSERT_GE(number, kLowestCodeNumber);
    ASSERT_LE(number, kHighestCodeNumber);
  }
  const std::vector<RecordingOperations::Event> expected = {
      {Kind::Maximum, {}, 20983},
      {Kind::Position, {}, 0},
      {Kind::Advance, {}, 20983},
      {Kind::Message, u"随机码表生成了：20983个随机值，请等待加密完成"},
  };
  EXPECT_EQ(operations.Events(), expected);
  EXPECT_EQ(operations.ProgressPosition(), 20983);
  EXPECT_EQ(operations.ProgressMaximum(), 20983);

  // Has to come after the checks of the recorded events, because this second run reports to the
  // same `operations`.
  EXPECT_NE(TMySecret::Created(0).DynamicCode(operations), numbers);
}

// Scripted draws with clashes: the earlier holder of a repeated number gets the next draw.
TEST(DrawDistinctNumbers, HandsAClashToTheEarlierElementAsTheRescanDoes) {
  // For four elements the first script ends as 6, 5, 7, 1004: element 0 gives up its 5 and takes
  // 6, element 2 draws 7, and element 3 finds the script used up.
  const std::vector<std::vector<std::int32_t>> scripts = {
      {5, 5, 6, 7},           // element 1 repeats 5: element 0 draws 6
      {5, 6, 5, 6, 7, 8},     // a chain: 0 gets 6, clashes with 1, 1 gets 7
      {1, 2, 3, 1, 1, 4, 9},  // the new number clashes with the element just filled
      {9, 9, 9, 9, 1, 2, 3, 4, 5, 6},
  };
  for (const std::vector<std::int32_t>& script : scripts) {
    // Each algorithm gets its own position in the script. Past the end the draws are 1000 plus
    // that position, which no script contains, so the drawing comes to an end.
    const auto drawFrom = [&script](std::size_t& next) {
      return
          [&script, &next] { return next < script.size() ? script[next++] : 1000 + int(next++); };
    };
    std::size_t fastNext = 0, literalNext = 0;
    int settled = 0;
    const ArrInteger fast = DrawDistinctNumbers(4, drawFrom(fastNext), [&] { ++settled; });
    const ArrInteger literal = reference::LiteralDynamicCode(4, drawFrom(literalNext));
    EXPECT_EQ(fast, literal);
    // Equal results are not enough: both must also have used the same number of draws.
    EXPECT_EQ(fastNext, literalNext);
    // The callback runs once per element, not once per draw, so redraws do not push the count past
    // 4.
    EXPECT_EQ(settled, 4);
  }
  // Traced by hand, independently of the reference: element 0 draws 5, element 1 draws 5 too, and
  // element 0 then takes 6.
  std::size_t next = 0;
  const std::vector<std::int32_t> clash = {5, 5, 6};
  EXPECT_EQ(DrawDistinctNumbers(
                2, [&] { return clash[next++]; }, [] {}),
            (ArrInteger{6, 5}));
}

TEST(DrawDistinctNumbers, MatchesTheRescanOnManyClashes) {
  std::uint32_t state = 12345;
  // Draws come from a linear congruential generator whose state belongs to the caller, so equal
  // starting states give equal sequences.
  const auto smallDraws = [](std::uint32_t& s) {
    return [&s] {
      s = s * 1103515245u + 12345u;
      return std::int32_t((s >> 16) % 700);  // 500 elements from 700 values: many clashes
    };
  };
  // Copied before the first run, which advances `state` through the reference.
  std::uint32_t literalState = state;
  const ArrInteger fast = DrawDistinctNumbers(500, smallDraws(state), [] {});
  EXPECT_EQ(fast, reference::LiteralDynamicCode(500, smallDraws(literalState)));
}

}  // namespace
}  // namespace yanzhou
