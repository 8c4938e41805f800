// The memo's text as lines, and its edit history.
#include "forms/memo_document.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace yanzhou::forms {
namespace {

// Exercises MemoDocument directly: how it splits text into lines, groups edits into undo steps,
// moves over characters and describes its last change. The tests work on a fresh document, mostly
// loaded through SetText, change it through Replace and read back its text, lines or selection.
// The position and edit kind given to Replace decide whether an edit joins the step before it, so
// the order of the calls is part of what is checked. Positions count UTF-16 units, with a line
// break as one unit.
struct LinesCase {
  std::u16string given;
  std::u16string kept;
  std::vector<std::u16string> lines;
};

TEST(MemoDocumentTest, KeepsLinesApartByOneBreak) {
  // CR directly followed by LF is one break, while a lone CR, a lone LF, U+2028 and U+2029 are one
  // each. So "\r\r\n\n" reads as CR, CRLF, LF: three breaks and four empty lines. A break at the
  // end leaves an empty last line, and empty text still has one line.
  const std::vector<LinesCase> cases{
      {u"", u"", {u""}},
      {u"一", u"一", {u"一"}},
      {u"a\r\nb", u"a\nb", {u"a", u"b"}},
      {u"a\rb\n", u"a\nb\n", {u"a", u"b", u""}},
      {u"a\u2028b\u2029", u"a\nb\n", {u"a", u"b", u""}},
      {u"\n\n", u"\n\n", {u"", u"", u""}},
      {u"\r\r\n\n", u"\n\n\n", {u"", u"", u"", u""}},
      {u"no\u00A0break\tx", u"no\u00A0break\tx", {u"no\u00A0break\tx"}},
  };
  for (const LinesCase& shape : cases) {
    MemoDocument document;
    document.SetText(shape.given);
    EXPECT_EQ(document.Text(), shape.kept);
    // Stops the test on a wrong count, since the loop below indexes the expected lines by the
    // document's own count.
    ASSERT_EQ(document.LineCount(), static_cast<MemoPosition>(shape.lines.size()));
    for (MemoPosition line = 0; line < document.LineCount(); ++line) {
      EXPECT_EQ(document.LineText(line), shape.lines[static_cast<std::size_t>(line)]);
      for (MemoPosition at = document.LineStart(line); at <= document.LineEnd(line); ++at) {
        EXPECT_EQ(document.LineOf(at), line) << "at " << at;
      }
    }
  }
}

TEST(MemoDocumentTest, ReadsBackWithCrLfBetweenLines) {
  MemoDocument document;
  // The "\n\r\n" in the middle has to be read as LF and then CRLF, which keeps the empty line
  // between b and c.
  document.SetText(u"a\rb\n\r\nc\n");
  EXPECT_EQ(MemoDocument::WithCrLf(document.Text()), u"a\r\nb\r\n\r\nc\r\n");
  EXPECT_EQ(MemoDocument::WithCrLf(u""), u"");
}

TEST(MemoDocumentTest, EditsKeepTheLinesAndCanBeUndone) {
  MemoDocument document;
  document.SetText(u"第一\n第二");
  // Removes three units from position 1: 一, the break and the second 第. The CRLF in the new text
  // shrinks to one unit, so five units go in and the caret lands at 1 + 5 = 6.
  const MemoDocument::Selection after =
      document.Replace(1, 3, u"x\r\ny\nz", MemoDocument::EditKind::Other);
  EXPECT_EQ(document.Text(), u"第x\ny\nz二");
  EXPECT_EQ(after.caret, 6);
  EXPECT_EQ(document.LineCount(), 3);
  EXPECT_EQ(document.LineText(2), u"z二");

  const MemoDocument::Selection undone = document.Undo();
  EXPECT_EQ(document.Text(), u"第一\n第二");
  EXPECT_EQ(document.LineCount(), 2);
  // What came back is selected.
  EXPECT_EQ(undone.anchor, 1);
  // Three units came back at position 1, so the selection ends at 1 + 3.
  EXPECT_EQ(undone.caret, 4);
  document.Redo();
  EXPECT_EQ(document.Text(), u"第x\ny\nz二");
  EXPECT_FALSE(document.CanRedo());
}

// Typed characters in a row are one step; a line break, a jump of the caret or another kind
// of edit starts the next one.
TEST(MemoDocumentTest, TypingMergesIntoOneStep) {
  MemoDocument document;
  using Kind = MemoDocument::EditKind;
  document.Replace(0, 0, u"a", Kind::Typing);
  document.Replace(1, 0, u"b", Kind::Typing);
  document.Replace(2, 0, u"\n", Kind::Typing);
  document.Replace(3, 0, u"c", Kind::Typing);
  document.Replace(0, 0, u"d", Kind::Typing);
  document.Replace(5, 0, u"e", Kind::Other);
  // The edits build "dab\nce" in four steps: "ab", the break together with the c typed after it,
  // "d" and "e". The undos take them back in reverse order.
  const std::vector<std::u16string> undone{u"dab\nc", u"ab\nc", u"ab", u""};
  for (const std::u16string& text : undone) {
    document.Undo();
    EXPECT_EQ(document.Text(), text);
  }
  EXPECT_FALSE(document.CanUndo());
}

// Backspace after Backspace, or Delete after Delete at the same place, is one step; a change of
// direction, a gap or a deleted line break starts the next.
TEST(MemoDocumentTest, DeletingInOneDirectionMergesIntoOneStep) {
  using Kind = MemoDocument::EditKind;
  struct Deletion {
    // Counted in the text as the earlier deletions left it, which is why two Deletes in a row both
    // name position 0.
    MemoPosition from;
    MemoPosition length;
    Kind kind;
  };
  struct Case {
    const char* name;
    std::vector<Deletion> deletions;
    std::vector<std::u16string> undone;  // after each undo
  };
  // A backspace joins the step when its range ends where the previous one began: 9 + 1 = 10, or 8
  // + 2 = 10 for the pair. In the gap case 5 + 1 = 6 misses 10. The deleted selection does touch
  // 10, so its kind alone keeps it apart.
  const std::vector<Case> cases{
      {"backspaces",
       {{10, 1, Kind::DeletingBackward}, {9, 1, Kind::DeletingBackward}},
       {u"hello world"}},
      {"deletes", {{0, 1, Kind::DeletingForward}, {0, 1, Kind::DeletingForward}}, {u"hello world"}},
      {"a pair as one",
       {{10, 1, Kind::DeletingBackward}, {8, 2, Kind::DeletingBackward}},
       {u"hello world"}},
      {"backspace then delete",
       {{10, 1, Kind::DeletingBackward}, {0, 1, Kind::DeletingForward}},
       {u"hello worl", u"hello world"}},
      {"a gap",
       {{10, 1, Kind::DeletingBackward}, {5, 1, Kind::DeletingBackward}},
       {u"hello worl", u"hello world"}},
      {"a selection deleted",
       {{10, 1, Kind::DeletingBackward}, {8, 2, Kind::Other}},
       {u"hello worl", u"hello world"}},
  };
  for (const Case& run : cases) {
    MemoDocument document;
    document.SetText(u"hello world");
    for (const Deletion& deletion : run.deletions) {
      document.Replace(deletion.from, deletion.length, {}, deletion.kind);
    }
    for (const std::u16string& text : run.undone) {
      document.Undo();
      EXPECT_EQ(document.Text(), text) << run.name;
    }
    // Loading the text must not count as a step, or there would still be something to undo here.
    EXPECT_FALSE(document.CanUndo()) << run.name;
  }
}

// A deleted line break is a step of its own; the characters deleted after it join it.
TEST(MemoDocumentTest, DeletingALineBreakStartsAStep) {
  using Kind = MemoDocument::EditKind;
  MemoDocument document;
  document.SetText(u"ab\ncd");
  document.Replace(4, 1, {}, Kind::DeletingBackward);
  document.Replace(3, 1, {}, Kind::DeletingBackward);
  // This is the break, right before the c just deleted, so position alone would let it merge. It
  // opens a second step that b then joins, and the first undo brings back "b\n", selected from 1
  // to 3.
  document.Replace(2, 1, {}, Kind::DeletingBackward);
  document.Replace(1, 1, {}, Kind::DeletingBackward);
  EXPECT_EQ(document.Text(), u"a");
  const MemoDocument::Selection restored = document.Undo();
  EXPECT_EQ(document.Text(), u"ab\n");
  EXPECT_EQ(restored.anchor, 1);
  EXPECT_EQ(restored.caret, 3);
  document.Undo();
  EXPECT_EQ(document.Text(), u"ab\ncd");
}

// A surrogate pair is one character; a lone half is one of its own.
TEST(MemoDocumentTest, StepsOverSurrogatePairsWhole) {
  MemoDocument document;
  document.SetText(u"a\U0001F600b\nc\xD800");
  // The pair takes positions 1 and 2, so the step from 1 goes to 3. The break and the lone half at
  // 6 are one step each, and at the end, 7, the position stays put.
  const std::vector<MemoPosition> forward{1, 3, 4, 5, 6, 7, 7};
  MemoPosition at = 0;
  for (const MemoPosition expected : forward) {
    at = document.NextCharacter(at);
    EXPECT_EQ(at, expected);
  }
  // Carries on from position 7, where the forward walk ended, and stays at 0 once there.
  const std::vector<MemoPosition> back{6, 5, 4, 3, 1, 0, 0};
  for (const MemoPosition expected : back) {
    at = document.PreviousCharacter(at);
    EXPECT_EQ(at, expected);
  }
}

// A 100000-unit line: setting, editing and undoing each take one pass.
TEST(MemoDocumentTest, TakesALongLine) {
  MemoDocument document;
  document.SetText(std::u16string(100000, u'字'));
  document.Replace(50000, 0, u"\r\n", MemoDocument::EditKind::Typing);
  EXPECT_EQ(document.LineCount(), 2);
  // The inserted CRLF is kept as one unit at 50000, so the second line starts right after it.
  EXPECT_EQ(document.LineStart(1), 50001);
  document.Undo();
  EXPECT_EQ(document.Text(), std::u16string(100000, u'字'));
}

}  // namespace
}  // namespace yanzhou::forms

namespace yanzhou::forms {
namespace {

struct ChangeCase {
  const char* what;
  std::function<void(MemoDocument&)> change;
  MemoPosition from;
  std::u16string removed;
  // A length in units, counted after line breaks are converted: "a\r\nb" gives 3.
  MemoPosition inserted;
};

// What a screen reader is told: each change as it happened, whatever made it.
TEST(MemoDocumentChangeTest, TheLastChangeSaysWhereAndWhat) {
  const std::vector<ChangeCase> cases{
      {"typed", [](MemoDocument& d) { d.Replace(5, 0, u"!", MemoDocument::EditKind::Typing); }, 5,
       u"", 1},
      {"replaced, breaks made the memo's",
       [](MemoDocument& d) { d.Replace(0, 5, u"a\r\nb", MemoDocument::EditKind::Other); }, 0,
       u"hello", 3},
      {"undone",
       [](MemoDocument& d) {
         // Takes out "world", units 6 to 10. Undoing it is reported as an insertion of 5 with
         // nothing removed, and redoing it as the removal again.
         d.Replace(6, 5, u"", MemoDocument::EditKind::Other);
         d.Undo();
       },
       6, u"", 5},
      {"redone",
       [](MemoDocument& d) {
         d.Replace(6, 5, u"", MemoDocument::EditKind::Other);
         d.Undo();
         d.Redo();
       },
       6, u"world", 0},
      {"set as a whole", [](MemoDocument& d) { d.SetText(u"new"); }, 0, u"hello world", 3},
  };
  for (const ChangeCase& each : cases) {
    MemoDocument document;
    // Loading is itself a change, so each case passes only if its own last call has replaced that
    // record.
    document.SetText(u"hello world");
    each.change(document);
    EXPECT_EQ(document.LastChange().from, each.from) << each.what;
    EXPECT_EQ(document.LastChange().removed, each.removed) << each.what;
    EXPECT_EQ(document.LastChange().inserted, each.inserted) << each.what;
  }
}

}  // namespace
}  // namespace yanzhou::forms
