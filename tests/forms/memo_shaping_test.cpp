// The memo editor over a surface that shapes: which stretches of which lines go to the shaper,
// the caret and the pointer in a shaped stretch, and a long right-to-left line shaped only
// where it is looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "forms/memo_editor.h"
#include "memo_editor_support.h"

namespace yanzhou::forms::testing {
namespace {

bool IsHebrew(char16_t unit) {
  return unit >= 0x05D0 && unit <= 0x05EA;
}

// A shaper as simple as can be told apart from single characters: every character of a shaped
// stretch is 4 wide instead of 5 and each run of Hebrew letters reads from right to left, the
// stretch itself from left to right.
class ReversingRun final : public MemoShapedRun {
 public:
  explicit ReversingRun(std::u16string_view text) : size_(text.size()), visual_(text.size()) {
    for (std::size_t at = 0; at < text.size();) {
      std::size_t end = at + 1;
      if (IsHebrew(text[at])) {
        while (end < text.size() && IsHebrew(text[end])) ++end;
      }
      for (std::size_t each = at; each < end; ++each) {
        visual_[each] = IsHebrew(text[at]) ? at + (end - 1 - each) : each;
      }
      rightToLeft_.insert(rightToLeft_.end(), end - at, IsHebrew(text[at]));
      at = end;
    }
  }

  double Width() const override { return kWidth * static_cast<double>(size_); }
  double XAt(std::size_t at) const override {
    if (at >= size_) return kWidth * static_cast<double>(size_);
    const double left = kWidth * static_cast<double>(visual_[at]);
    return rightToLeft_[at] ? left + kWidth : left;
  }
  std::size_t BoundaryNear(double x) const override {
    std::size_t nearest = 0;
    for (std::size_t at = 1; at <= size_; ++at) {
      if (std::abs(XAt(at) - x) < std::abs(XAt(nearest) - x)) nearest = at;
    }
    return nearest;
  }
  std::size_t CharacterOver(double x) const override {
    const auto column = static_cast<std::size_t>(std::max(0.0, x / kWidth));
    const auto found = std::find(visual_.begin(), visual_.end(), column);
    return static_cast<std::size_t>(found - visual_.begin());
  }

  static constexpr double kWidth = 4;

 private:
  std::size_t size_;
  std::vector<std::size_t> visual_;  // each position's column
  std::vector<bool> rightToLeft_;
};

// The fake surface's widths, and a shaper that keeps what it was given.
class ShapingSurface final : public MemoSurface {
 public:
  double LineHeight() const override { return 10; }
  double CharacterWidth(char32_t character) override { return character >= 0x2E80 ? 10 : 5; }
  std::shared_ptr<const MemoShapedRun> Shape(std::u16string_view text) override {
    shaped.emplace_back(text);
    return std::make_shared<ReversingRun>(text);
  }

  std::vector<std::u16string> shaped;
};

struct ShapingBox {
  explicit ShapingBox(double width = 100) : editor(surface, classes, kWindowsConventions) {
    editor.SetViewSize(width, 50);
  }
  std::vector<MemoVisibleLine> All() { return editor.VisibleLinesIn({0, 0}, {1e9, 1e9}); }

  ShapingSurface surface;
  FakeClasses classes;
  MemoEditor editor;
};

std::u16string Repeated(std::u16string_view piece, std::size_t length) {
  std::u16string text;
  while (text.size() < length) text += piece;
  text.resize(length);
  return text;
}

struct LineCase {
  std::u16string line;
  bool shaped;
};

// Hebrew, Arabic, Thai and a letter with combining marks go to the shaper; Latin and Chinese
// text, Vietnamese written with precomposed letters among it, keep their characters' widths.
TEST(MemoShapingTest, OnlyLinesThatNeedItAreShaped) {
  const std::vector<LineCase> cases{
      {u"plain Latin text", false},
      {u"中文和Latin混排", false},
      {u"Tiếng Việt có dấu", false},
      {u"ab \u05E9\u05DC\u05D5\u05DD cd", true},
      {u"\u0645\u0631\u062D\u0628\u0627", true},
      {u"\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35", true},
      {u"Vie\u0323\u0302t", true},
  };
  for (const LineCase& each : cases) {
    ShapingBox box;
    box.editor.SetText(each.line);
    const std::vector<MemoVisibleLine> lines = box.All();
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(!lines[0].shaped.empty(), each.shaped)
        << std::string(each.line.begin(), each.line.end());
    if (!each.shaped) continue;
    ASSERT_EQ(lines[0].shaped.size(), 1U);
    EXPECT_EQ(lines[0].shaped[0].length, each.line.size());
    ASSERT_EQ(lines[0].clusters.size(), 1U);
    EXPECT_TRUE(lines[0].clusters[0].shaped);
    EXPECT_EQ(box.surface.shaped.back(), each.line);
  }
}

struct PlaceCase {
  MemoPosition position;
  double x;
};

// In "ab שלום cd" the Hebrew word reads from right to left: the caret before its first letter
// stands at the word's right edge, and a click there puts the caret before that letter.
TEST(MemoShapingTest, TheCaretAndThePointerGoThroughTheShapedLayout) {
  ShapingBox box;
  box.editor.SetText(u"ab \u05E9\u05DC\u05D5\u05DD cd");
  const std::vector<PlaceCase> places{
      {0, 0}, {2, 8}, {3, 28}, {4, 24}, {6, 16}, {8, 32}, {10, 40},
  };
  for (const PlaceCase& place : places) {
    EXPECT_EQ(box.editor.PointOf(place.position).x, place.x) << "position " << place.position;
    EXPECT_EQ(box.editor.PositionAt({place.x + 1, 5}), place.position) << "x " << place.x;
  }
  // Right steps through the text as it is stored, however the letters are drawn.
  box.editor.Select(2, 2);
  std::vector<double> steps;
  for (int step = 0; step < 6; ++step) {
    box.editor.Run({MemoAction::Move, MemoMove::NextCharacter});
    steps.push_back(box.editor.PointOf(box.editor.Caret()).x);
  }
  EXPECT_EQ(steps, (std::vector<double>{28, 24, 20, 16, 28, 32}));
  // A double click on a Hebrew letter takes the Hebrew word.
  box.editor.Press({21, 5}, MemoClick::Double, false);
  EXPECT_EQ(box.editor.SelectionStart(), 3);
  EXPECT_EQ(box.editor.SelectionEnd(), 8);  // with the space after it, as on Windows
}

struct SpanCase {
  MemoPosition from;
  MemoPosition to;
  double left;
  double right;
};

// What a range covers, as a screen reader is told: a Hebrew letter's right edge is where the
// caret before it stands, its left edge where the caret after it stands.
TEST(MemoShapingTest, ARangeCoversItsLettersInEitherDirection) {
  ShapingBox box;
  box.editor.SetText(u"ab \u05E9\u05DC\u05D5\u05DD cd");
  const std::vector<SpanCase> spans{
      {0, 1, 0, 4}, {3, 4, 24, 28}, {4, 6, 16, 24}, {8, 10, 32, 40}, {9, 99, 36, 40},
  };
  for (const SpanCase& each : spans) {
    const MemoSpan span = box.editor.SpanOf(each.from, each.to);
    EXPECT_EQ(span.left, each.left) << each.from << ".." << each.to;
    EXPECT_EQ(span.right, each.right) << each.from << ".." << each.to;
  }
}

// A line of 100000 Hebrew units is shaped in pieces of about five hundred, each ending after a
// space, and only the pieces the view and the caret are on are shaped.
TEST(MemoShapingTest, ALongHebrewLineIsShapedOnlyWhereItIsLookedAt) {
  ShapingBox box(300);
  const std::u16string line =
      Repeated(u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD ", 100000);
  box.editor.SetText(line);
  box.All();
  box.editor.Run({MemoAction::Move, MemoMove::LineEnd});
  const std::vector<MemoVisibleLine> atEnd = box.All();
  ASSERT_EQ(atEnd.size(), 1U);
  EXPECT_EQ(atEnd[0].end, line.size());
  ASSERT_FALSE(atEnd[0].shaped.empty());
  std::size_t shapedUnits = 0;
  for (const std::u16string& piece : box.surface.shaped) {
    EXPECT_LE(piece.size(), 512U + 128U);
    EXPECT_EQ(piece.back(), u' ') << "a piece ends after a space";
    shapedUnits += piece.size();
  }
  EXPECT_LT(shapedUnits, 5000U);
  // The pieces stand where their characters' widths put them, so the line's end is at the sum
  // of every width before it.
  const MemoShapedSpan& last = atEnd[0].shaped.back();
  EXPECT_EQ(last.position + last.length, line.size());
  EXPECT_EQ(box.editor.PointOf(box.editor.Caret()).x + box.editor.ScrollX(),
            5.0 * static_cast<double>(last.position) +
                ReversingRun::kWidth * static_cast<double>(last.length));
}

// A long Chinese line with one Hebrew word in it: the Chinese is drawn character by character,
// the word and the space before it are shaped.
TEST(MemoShapingTest, InALongChineseLineOnlyTheHebrewWordIsShaped) {
  ShapingBox box(300);
  std::u16string line = Repeated(u"中文", 100000);
  line.replace(50000, 5, u" \u05E9\u05DC\u05D5\u05DD");
  box.editor.SetText(line);
  EXPECT_TRUE(box.All()[0].shaped.empty());
  EXPECT_TRUE(box.surface.shaped.empty());
  box.editor.Select(50001, 50001);
  const std::vector<MemoVisibleLine> there = box.All();
  ASSERT_EQ(there[0].shaped.size(), 1U);
  EXPECT_EQ(there[0].shaped[0].position, 50000U);
  EXPECT_EQ(there[0].shaped[0].length, 5U);
  EXPECT_EQ(box.surface.shaped, (std::vector<std::u16string>{u" \u05E9\u05DC\u05D5\u05DD"}));
  // The caret before the word's first letter stands at that letter's right edge.
  EXPECT_EQ(box.editor.PointOf(50001).x + box.editor.ScrollX(),
            10.0 * 50000 + ReversingRun::kWidth * 5);
}

// At the end of a long line of Chinese and Hebrew words, the words shaped are those in view and
// those before them in their stretch, which ends before a Chinese letter some sixty units on.
TEST(MemoShapingTest, AtTheEndOfALongMixedLineOnlyNearbyWordsAreShaped) {
  ShapingBox box(300);
  const std::u16string line = Repeated(u"中文 \u05E9\u05DC\u05D5\u05DD ", 100000);
  box.editor.SetText(line);
  box.editor.Run({MemoAction::Move, MemoMove::LineEnd});
  const std::vector<MemoVisibleLine> atEnd = box.All();
  ASSERT_EQ(atEnd.size(), 1U);
  EXPECT_EQ(atEnd[0].end, line.size());
  EXPECT_FALSE(atEnd[0].shaped.empty());
  std::size_t shapedUnits = 0;
  for (const std::u16string& piece : box.surface.shaped) shapedUnits += piece.size();
  EXPECT_LT(shapedUnits, 300U);
}

struct DivisionCase {
  std::u16string line;
  std::vector<std::u16string> shaped;
};

// Chinese, Japanese and Korean letters and tabs end a shaped piece, for no right-to-left run
// reaches over them; digits and spaces go with the run beside them, and a line with an
// embedding is shaped whole.
TEST(MemoShapingTest, ALineIsShapedBetweenItsIdeographs) {
  const std::vector<DivisionCase> cases{
      {u"中文 \u05E9\u05DC\u05D5\u05DD 中文", {u" \u05E9\u05DC\u05D5\u05DD "}},
      {u"中 \u05E9\u05DC 123 中", {u" \u05E9\u05DC 123 "}},
      {u"中\t\u05E9\u05DC\t中", {u"\u05E9\u05DC"}},
      {u"あ \u0645\u0631\u062D 한 \u05E9", {u" \u0645\u0631\u062D ", u" \u05E9"}},
      {u"中\u202B\u05E9\u05DC 中\u202C", {u"中\u202B\u05E9\u05DC 中\u202C"}},
  };
  for (const DivisionCase& each : cases) {
    ShapingBox box(1000);
    box.editor.SetText(each.line);
    box.All();
    EXPECT_EQ(box.surface.shaped, each.shaped) << std::string(each.line.begin(), each.line.end());
  }
}

// A shaped piece takes the room its shaper gives it: in "中文 שלום 中文" the Chinese after the
// word follows the word's shaped width, not its characters' widths added up.
TEST(MemoShapingTest, TextAfterAShapedWordFollowsItsShapedWidth) {
  ShapingBox box(1000);
  box.editor.SetText(u"中文 \u05E9\u05DC\u05D5\u05DD 中文");
  const std::vector<PlaceCase> places{{2, 20}, {3, 40}, {6, 28}, {8, 44}, {9, 54}};
  for (const PlaceCase& place : places) {
    EXPECT_EQ(box.editor.PointOf(place.position).x, place.x) << "position " << place.position;
    EXPECT_EQ(box.editor.PositionAt({place.x + 1, 5}), place.position) << "x " << place.x;
  }
  const std::vector<MemoVisibleLine> lines = box.All();
  ASSERT_EQ(lines.size(), 1U);
  std::vector<double> lefts;
  double x = lines[0].left;
  for (const MemoCluster& cluster : lines[0].clusters) {
    lefts.push_back(x);
    x += cluster.width;
  }
  EXPECT_EQ(lefts, (std::vector<double>{0, 10, 20, 44, 54}));
}

}  // namespace
}  // namespace yanzhou::forms::testing
