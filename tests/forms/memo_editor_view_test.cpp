// The memo editor's view and pointer: pages, a long line, what is laid out, clicks of one, two
// and three, drags, and the scrolling while a drag rests outside the text area.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/memo_editor.h"
#include "memo_editor_support.h"

namespace yanzhou::forms::testing {
namespace {

using enum MemoKey;

struct PageCase {
  Stroke stroke;
  MemoPosition line;  // of the caret
  MemoPosition column;
  MemoPosition topLine;
  MemoPosition anchor;
};

// The page keys scroll the view by a page and take the caret as many lines on, its column kept.
TEST(MemoEditorViewTest, PageKeysScrollByAPage) {
  MemoBox box;  // five lines to a page
  box.editor.SetText(NumberedLines(100));
  box.Do({Stroke{Right}, Stroke{Right}, Stroke{Right}});
  const MemoDocument& document = box.editor.Document();
  const auto lineStart = [&](MemoPosition line) { return document.LineStart(line); };
  const std::vector<PageCase> steps{
      {{PageDown}, 5, 3, 5, lineStart(5) + 3},
      {{PageDown}, 10, 3, 10, lineStart(10) + 3},
      {{PageUp}, 5, 3, 5, lineStart(5) + 3},
      {{End, kControl}, 100, 0, 96, lineStart(100)},
      {{PageUp}, 95, 0, 91, lineStart(95)},
      {{PageDown}, 100, 0, 96, lineStart(100)},
      {{PageDown}, 100, 0, 96, lineStart(100)},
      {{Home, kControl}, 0, 0, 0, 0},
      {{PageUp}, 0, 0, 0, 0},
      {{PageDown, kShift}, 5, 0, 5, 0},
  };
  for (std::size_t index = 0; index < steps.size(); ++index) {
    const PageCase& step = steps[index];
    box.Press(step.stroke);
    EXPECT_EQ(document.LineOf(box.editor.Caret()), step.line) << "step " << index;
    EXPECT_EQ(box.editor.Caret() - lineStart(step.line), step.column) << "step " << index;
    EXPECT_EQ(box.editor.TopLine(), step.topLine) << "step " << index;
    EXPECT_EQ(box.editor.Anchor(), step.anchor) << "step " << index;
  }
}

struct SidewaysCase {
  std::vector<Step> steps;
  double scrollX;
};

// Sideways the view jumps by three quarters of its width when the caret leaves it on the right,
// and leaves a quarter before the caret when it leaves on the left.
TEST(MemoEditorViewTest, TheViewFollowsTheCaretByQuarters) {
  MemoBox box;                                           // 100 wide: twenty Latin characters
  box.editor.SetText(u"\n" + std::u16string(60, u'x'));  // the widest line, 300 wide
  const std::vector<SidewaysCase> steps{
      {{u"aaaaaaaaaaaaaaaaaaa"}, 0},  // the caret at 95
      {{u"a"}, 26},                   // at 100: past the edge
      {{u"aaaaa"}, 26},               // at 125
      {{u"a"}, 56},                   // at 130
      {{Stroke{Home}}, 0},
      {{Stroke{End}}, 56},
      {std::vector<Step>(7, Stroke{Left}), 56},  // at 95
      {std::vector<Step>(8, Stroke{Left}), 30},  // at 55: past the left edge
  };
  for (std::size_t index = 0; index < steps.size(); ++index) {
    box.Do(steps[index].steps);
    EXPECT_EQ(box.editor.ScrollX(), steps[index].scrollX) << "step " << index;
    const MemoPoint caret = box.editor.PointOf(box.editor.Caret());
    EXPECT_GE(caret.x, 0) << "step " << index;
    EXPECT_LE(caret.x + 1, 100) << "step " << index;
  }
}

// A line of 100000 Chinese characters: its ends are reached, and only what is in view is laid
// out.
TEST(MemoEditorViewTest, ALongLineIsLaidOutOnlyWhereItIsSeen) {
  MemoBox box;
  box.editor.SetText(std::u16string(100000, u'中') + u"\nab");
  box.Press({End});
  EXPECT_EQ(box.editor.Caret(), 100000);
  EXPECT_EQ(box.editor.ScrollX(), box.editor.LastScrollX());
  EXPECT_EQ(box.editor.PointOf(100000).x, 99);
  const std::vector<MemoVisibleLine> lines = box.editor.VisibleLinesIn({0, 0}, {100, 50});
  ASSERT_EQ(lines.size(), 2U);
  EXPECT_LE(lines[0].clusters.size(), 11U);
  EXPECT_EQ(lines[0].end, 100000U);
  EXPECT_LE(lines[0].left, 0);
  EXPECT_TRUE(lines[1].clusters.empty());  // "ab" is far to the left
  box.Press({Down});
  EXPECT_EQ(box.editor.Caret(), 100003);
  EXPECT_EQ(box.editor.ScrollX(), 0);
  EXPECT_EQ(box.editor.VisibleLinesIn({0, 0}, {100, 50})[0].clusters.size(), 10U);
}

// Every character of a new text is measured once, all in one batch; a change of font measures
// them again.
TEST(MemoEditorViewTest, MeasuresEachCharacterOnce) {
  MemoBox box;
  std::u16string distinct;
  for (char16_t unit = 0x4E00; unit < 0x4E00 + 3000; ++unit) distinct += unit;
  box.editor.SetText(distinct + distinct);
  EXPECT_EQ(box.surface.batches, 1);
  EXPECT_EQ(box.surface.measured, 3000);
  box.Do({Stroke{End, kControl}, u"一丁"});
  EXPECT_EQ(box.surface.measured, 3000);
  box.editor.Remeasure();
  EXPECT_EQ(box.surface.batches, 2);
  EXPECT_EQ(box.surface.measured, 6000);
}

// Measuring ahead takes the program's Chinese letters a few hundred at a time, each once, and
// none that a text has already had measured; a text of them pasted afterwards costs no
// measuring at all. A change of font starts it over.
TEST(MemoEditorViewTest, MeasuresTheChineseLettersAheadInSlices) {
  constexpr int kLetters = kLastChineseUnit - kFirstChineseUnit + 1;
  MemoBox box;
  box.editor.SetText(u"一丁abc");
  const int measuredByTheText = box.surface.measured;
  int slices = 1;
  while (box.editor.MeasureAhead()) {
    ++slices;
    ASSERT_LE(box.surface.measured - measuredByTheText, slices * 512);
  }
  EXPECT_EQ(box.surface.measured, measuredByTheText + kLetters - 2);
  EXPECT_GE(slices, kLetters / 512);
  EXPECT_FALSE(box.editor.MeasureAhead());

  std::u16string all;
  for (char16_t unit = kFirstChineseUnit; unit <= kLastChineseUnit; ++unit) all += unit;
  const int before = box.surface.measured;
  box.editor.Paste(all);
  EXPECT_EQ(box.surface.measured, before);
  // Pasted at the start, before "一丁abc": the caret stands after the letters' own widths.
  EXPECT_DOUBLE_EQ(box.editor.PointOf(box.editor.Caret()).x + box.editor.ScrollX(),
                   10.0 * kLetters);

  box.editor.Remeasure();
  EXPECT_TRUE(box.editor.MeasureAhead()) << "a new font has nothing measured ahead";
}

struct PointerStep {
  enum Kind { Press, Drag, Release } kind;
  MemoPoint point;
  MemoClick click = MemoClick::Single;
  bool extend = false;
};

struct PointerCase {
  const char* name;
  std::vector<PointerStep> steps;
  MemoPosition caret;
  MemoPosition anchor;
};

// Line 0 is "hello world foo", line 1 "second line", line 2 "你好世界 ok" (it starts at 28);
// Latin characters are 5 wide, Chinese ones 10, lines 10 high.
TEST(MemoEditorViewTest, ClicksAndDrags) {
  using enum MemoClick;
  constexpr auto kPress = PointerStep::Press;
  constexpr auto kDrag = PointerStep::Drag;
  constexpr auto kRelease = PointerStep::Release;
  const std::vector<PointerCase> cases{
      {"a click goes to the nearest boundary", {{kPress, {12, 5}}}, 2, 2},
      {"shift+click extends",
       {{kPress, {12, 5}}, {kRelease, {}}, {kPress, {32, 15}, Single, true}},
       22,
       2},
      {"a drag selects", {{kPress, {12, 5}}, {kDrag, {37, 15}}}, 23, 2},
      {"a drag after the release does nothing",
       {{kPress, {12, 5}}, {kRelease, {}}, {kDrag, {37, 15}}},
       2,
       2},
      {"a double-click takes the word", {{kPress, {32, 5}, Double}}, 11, 6},
      {"a double-click on a space takes the space", {{kPress, {27, 5}, Double}}, 6, 5},
      {"a double-click past the end takes the last word", {{kPress, {95, 5}, Double}}, 15, 12},
      {"a double-click on Chinese takes the run", {{kPress, {15, 25}, Double}}, 32, 28},
      {"a triple-click takes the line and its break", {{kPress, {32, 5}, Triple}}, 16, 0},
      {"a triple-click on the last line takes it to the end", {{kPress, {5, 25}, Triple}}, 35, 28},
      {"a drag after a double-click grows by words",
       {{kPress, {32, 5}, Double}, {kDrag, {62, 5}}},
       15,
       6},
      {"and back over the first word", {{kPress, {32, 5}, Double}, {kDrag, {7, 5}}}, 0, 11},
      {"within the word it stays", {{kPress, {32, 5}, Double}, {kDrag, {48, 5}}}, 11, 6},
      {"a drag after a triple-click grows by lines",
       {{kPress, {32, 5}, Triple}, {kDrag, {3, 15}}},
       28,
       0},
  };
  for (const PointerCase& pointer : cases) {
    MemoBox box;
    box.editor.SetText(u"hello world foo\nsecond line\n你好世界 ok");
    for (const PointerStep& step : pointer.steps) {
      if (step.kind == PointerStep::Press) box.editor.Press(step.point, step.click, step.extend);
      if (step.kind == PointerStep::Drag) box.editor.DragTo(step.point);
      if (step.kind == PointerStep::Release) box.editor.Release();
    }
    EXPECT_EQ(box.editor.Caret(), pointer.caret) << pointer.name;
    EXPECT_EQ(box.editor.Anchor(), pointer.anchor) << pointer.name;
  }
}

struct DoubleClickCase {
  MemoPoint point;
  MemoRange onQt;
  MemoRange onWindows;
};

// A double-click on a word takes the spaces after it too in a Windows box, not in a Qt one.
TEST(MemoEditorViewTest, DoubleClicksOnEachDesktop) {
  const std::vector<DoubleClickCase> cases{
      {{32, 5}, {6, 11}, {6, 13}},     // "world", then two spaces
      {{57, 5}, {11, 13}, {11, 13}},   // the spaces
      {{72, 5}, {13, 16}, {13, 16}},   // "foo" at the line's end
      {{15, 15}, {17, 21}, {17, 22}},  // "你好世界", then one space
  };
  for (const DoubleClickCase& each : cases) {
    for (const bool windows : {false, true}) {
      MemoBox box(windows ? kWindowsConventions : kQtConventions);
      box.editor.SetText(u"hello world  foo\n你好世界 ok");
      box.editor.Press(each.point, MemoClick::Double, false);
      const MemoRange expected = windows ? each.onWindows : each.onQt;
      EXPECT_EQ(box.editor.Anchor(), expected.start) << each.point.x << "," << windows;
      EXPECT_EQ(box.editor.Caret(), expected.end) << each.point.x << "," << windows;
    }
  }
}

struct ScrollStep {
  MemoPoint pointer;  // where the pointer went before the tick
  bool scrolls;
  MemoPosition topLine;
  double scrollX;
  MemoPosition caretLine;
  MemoPosition caretColumn;
};

// While the button is held with the pointer outside the text area, every tick scrolls towards
// it (the further out, the faster) and the selection follows to the text area's edge.
TEST(MemoEditorViewTest, ADragOutsideScrollsTheView) {
  MemoBox box;  // 100 by 50: five lines
  std::u16string text = std::u16string(100, u'x') + u"\n";
  text += NumberedLines(100);
  box.editor.SetText(text);
  box.editor.Press({0, 5}, MemoClick::Single, false);
  const std::vector<ScrollStep> steps{
      {{0, 55}, true, 1, 0, 5, 0},  // five below: a line a tick
      {{0, 55}, true, 2, 0, 6, 0},
      {{0, 75}, true, 5, 0, 9, 0},   // twenty-five below: three lines
      {{0, 25}, false, 5, 0, 7, 0},  // back inside: no more scrolling
      {{0, -10}, true, 4, 0, 4, 0},  // above
      {{20, -10}, true, 3, 0, 3, 4},
      {{-5, -10}, true, 2, 0, 2, 0},  // left of the text area, the view at its left already
  };
  for (std::size_t index = 0; index < steps.size(); ++index) {
    const ScrollStep& step = steps[index];
    box.editor.DragTo(step.pointer);
    EXPECT_EQ(box.editor.AutoScroll(), step.scrolls) << "step " << index;
    const MemoPosition caretLine = box.editor.Document().LineOf(box.editor.Caret());
    EXPECT_EQ(box.editor.TopLine(), step.topLine) << "step " << index;
    EXPECT_EQ(box.editor.ScrollX(), step.scrollX) << "step " << index;
    EXPECT_EQ(caretLine, step.caretLine) << "step " << index;
    EXPECT_EQ(box.editor.Caret() - box.editor.Document().LineStart(caretLine), step.caretColumn)
        << "step " << index;
    EXPECT_EQ(box.editor.Anchor(), 0) << "step " << index;
  }
  box.editor.Release();
  EXPECT_FALSE(box.editor.AutoScroll());
}

// Sideways the same: on a line of a hundred Latin characters, 500 wide.
TEST(MemoEditorViewTest, ADragOutsideScrollsSideways) {
  MemoBox box;
  box.editor.SetText(std::u16string(100, u'x'));
  box.editor.Press({0, 5}, MemoClick::Single, false);
  const std::vector<ScrollStep> steps{
      {{110, 5}, true, 0, 10, 0, 22},  // ten right of the text area, ten a tick
      {{110, 5}, true, 0, 20, 0, 24},
      {{-3, 5}, true, 0, 17, 0, 3},  // left of it
      {{50, 5}, false, 0, 17, 0, 13},
  };
  for (std::size_t index = 0; index < steps.size(); ++index) {
    const ScrollStep& step = steps[index];
    box.editor.DragTo(step.pointer);
    EXPECT_EQ(box.editor.AutoScroll(), step.scrolls) << "step " << index;
    EXPECT_EQ(box.editor.ScrollX(), step.scrollX) << "step " << index;
    EXPECT_EQ(box.editor.Caret(), step.caretColumn) << "step " << index;
  }
}

// A read-only box takes no edit from any side, but still moves, selects and copies.
TEST(MemoEditorViewTest, ReadOnlyRefusesEveryEdit) {
  MemoBox box;
  box.editor.SetText(u"固定");
  box.Do({u"x"});
  box.editor.SetText(u"固定");
  box.Do({u"ab", Stroke{Home}});
  box.editor.SetReadOnly(true);
  const std::uint64_t revision = box.editor.TextRevision();
  box.Do({u"x", Stroke{Backspace}, Stroke{Delete}, Stroke{Enter}, Stroke{V, kControl},
          Stroke{Backspace, kControl}, Stroke{Z, kControl}, Stroke{A, kControl},
          Stroke{X, kControl}, Stroke{Delete, kShift}});
  box.editor.Replace(0, 1, u"y", MemoDocument::EditKind::Typing);
  box.editor.Paste(u"z");
  EXPECT_EQ(box.Text(), u"ab固定");
  EXPECT_EQ(box.editor.TextRevision(), revision);
  EXPECT_EQ(box.editor.SelectedText(), u"ab固定");
  box.Press({C, kControl});
  EXPECT_EQ(box.clipboard, u"ab固定");
  box.editor.SetReadOnly(false);
  box.Do({Stroke{Z, kControl}});
  EXPECT_EQ(box.Text(), u"固定");
  EXPECT_EQ(box.editor.TextRevision(), revision + 1);
}

}  // namespace
}  // namespace yanzhou::forms::testing
