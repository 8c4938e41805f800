// The units a screen reader reads the memo in, as tables: which unit holds a place, and where
// ranges go when moved by units.
#include "forms/memo_text_units.h"

#include <gtest/gtest.h>

#include <ostream>

#include "memo_editor_support.h"

namespace yanzhou::forms {

std::ostream& operator<<(std::ostream& out, const MemoTextSpan& span) {
  return out << '[' << span.start << ", " << span.end << ')';
}

namespace {

using testing::FakeClasses;
using testing::FakeSurface;
using Unit = MemoTextUnit;

// 你0 好1 _2 世3 界4 _5 hello6-10 ,11 _12 world13-17 \n18 | ab19-20 _21 cd22-23 \n24 | \n25 |
// a surrogate pair 26-27, x28 | the end 29. Two lines to a page.
const std::u16string kText = u"你好 世界 hello, world\nab cd\n\n\U0001D11Ex";

class MemoTextUnitsTest : public ::testing::Test {
 protected:
  MemoTextUnitsTest() { document_.SetText(kText); }

  FakeSurface surface_;
  FakeClasses classes_;
  MemoDocument document_;
  MemoLayout layout_{surface_, classes_};
  MemoWords words_{document_, layout_};
  MemoTextUnits units_{document_, words_, 2};
};

TEST_F(MemoTextUnitsTest, TheUnitThatHoldsAPlace) {
  struct Case {
    MemoPosition at;
    Unit unit;
    MemoTextSpan expected;
  };
  const Case cases[] = {
      {4, Unit::Word, {3, 6}},         {3, Unit::Word, {3, 6}},
      {0, Unit::Word, {0, 3}},         {12, Unit::Word, {11, 13}},
      {9, Unit::Word, {6, 11}},        {18, Unit::Word, {18, 19}},
      {29, Unit::Word, {29, 29}},      {27, Unit::Character, {26, 28}},
      {28, Unit::Character, {28, 29}}, {20, Unit::Line, {19, 25}},
      {25, Unit::Line, {25, 26}},      {29, Unit::Line, {26, 29}},
      {20, Unit::Format, {19, 25}},    {24, Unit::Paragraph, {19, 25}},
      {5, Unit::Page, {0, 25}},        {25, Unit::Page, {25, 29}},
      {20, Unit::Document, {0, 29}},   {-3, Unit::Line, {0, 19}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(units_.Enclosing(c.at, c.unit), c.expected)
        << "at " << c.at << " unit " << static_cast<int>(c.unit);
  }
}

TEST_F(MemoTextUnitsTest, MovingARange) {
  struct Case {
    MemoTextSpan from;
    Unit unit;
    int count;
    int moved;
    MemoTextSpan expected;
  };
  const Case cases[] = {
      {{4, 4}, Unit::Word, 1, 1, {6, 6}},             // a caret moves as a caret
      {{4, 4}, Unit::Word, -1, -1, {3, 3}},           //
      {{4, 5}, Unit::Word, 1, 1, {6, 11}},            // a range becomes the word it lands on
      {{4, 5}, Unit::Word, -1, -1, {0, 3}},           //
      {{0, 3}, Unit::Word, 100, 11, {28, 29}},        // as far as the last word
      {{3, 6}, Unit::Word, -100, -1, {0, 3}},         //
      {{20, 20}, Unit::Line, 1, 1, {25, 25}},         //
      {{20, 21}, Unit::Line, 2, 2, {26, 29}},         //
      {{20, 21}, Unit::Line, 5, 2, {26, 29}},         // no line starts at the end
      {{20, 20}, Unit::Line, 5, 3, {29, 29}},         // but a caret goes there
      {{0, 29}, Unit::Document, 1, 0, {0, 29}},       //
      {{28, 28}, Unit::Character, -1, -1, {26, 26}},  // a surrogate pair is one character
      {{29, 29}, Unit::Character, 1, 0, {29, 29}},    //
      {{0, 1}, Unit::Page, 1, 1, {25, 29}},           //
      {{4, 4}, Unit::Word, 0, 0, {4, 4}},             //
  };
  for (const Case& c : cases) {
    MemoTextSpan span = c.from;
    EXPECT_EQ(units_.Move(span, c.unit, c.count), c.moved) << c.from << " by " << c.count;
    EXPECT_EQ(span, c.expected) << c.from << " by " << c.count;
  }
}

TEST_F(MemoTextUnitsTest, MovingOneEnd) {
  struct Case {
    MemoTextSpan from;
    bool start;
    Unit unit;
    int count;
    int moved;
    MemoTextSpan expected;
  };
  const Case cases[] = {
      {{4, 4}, false, Unit::Word, 1, 1, {4, 6}},        //
      {{4, 6}, true, Unit::Word, -1, -1, {3, 6}},       //
      {{4, 6}, true, Unit::Line, 1, 1, {19, 19}},       // the end follows the start past it
      {{20, 22}, false, Unit::Line, -1, -1, {19, 19}},  // and the start the end
      {{0, 0}, false, Unit::Document, 1, 1, {0, 29}},   //
      {{0, 0}, false, Unit::Character, 3, 3, {0, 3}},   //
      {{0, 29}, true, Unit::Line, 10, 4, {29, 29}},     //
      {{26, 29}, false, Unit::Character, -1, -1, {26, 28}},
  };
  for (const Case& c : cases) {
    MemoTextSpan span = c.from;
    EXPECT_EQ(units_.MoveEndpoint(span, c.start, c.unit, c.count), c.moved)
        << c.from << (c.start ? " start" : " end") << " by " << c.count;
    EXPECT_EQ(span, c.expected) << c.from << (c.start ? " start" : " end") << " by " << c.count;
  }
}

// A long line costs one pass per step, whatever the unit: a walk over it by words ends.
TEST(MemoTextUnitsLongLine, WalksALongLineByWords) {
  FakeSurface surface;
  FakeClasses classes;
  MemoDocument document;
  std::u16string text;
  for (int i = 0; i < 2000; ++i) text += u"字字 ";
  document.SetText(text);
  MemoLayout layout{surface, classes};
  MemoWords words{document, layout};
  const MemoTextUnits units{document, words, 10};
  MemoTextSpan span{0, 0};
  EXPECT_EQ(units.Move(span, Unit::Word, 5000), 2000);
  EXPECT_EQ(span, (MemoTextSpan{6000, 6000}));
  EXPECT_EQ(units.Enclosing(4, Unit::Word), (MemoTextSpan{3, 6}));
}

}  // namespace
}  // namespace yanzhou::forms
