// The memo editor driven through the key table, as either desktop drives it: edits, undo,
// moves over characters, words and lines, with a measuring surface of round widths.
#include "forms/memo_editor.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "memo_editor_support.h"

namespace yanzhou::forms::testing {
namespace {

using enum MemoKey;

// A std::nullopt command marks a press the key table must leave alone.
struct KeyCase {
  MemoKey key;
  MemoModifiers modifiers;
  std::optional<MemoCommand> command;
};

// Asks CommandForKey directly, with no editor behind it, so a wrong binding shows here by itself;
// the tests below press the same keys in a MemoBox and judge the text that results.
TEST(MemoEditorTest, KeyTableNamesWhatEachKeyDoes) {
  // Modifiers count as a combination. Shift turns a Move into a Select, Ctrl widens its target
  // from a character to a word or from the line to the whole text, and an added Alt takes the
  // meaning away: Ctrl+Alt+Z must give nothing, though Ctrl+Z undoes.
  const std::vector<KeyCase> cases{
      {Left, kNoModifier, MemoCommand{MemoAction::Move, MemoMove::PreviousCharacter}},
      {Right, kShift | kControl, MemoCommand{MemoAction::Select, MemoMove::NextWord}},
      {End, kControl, MemoCommand{MemoAction::Move, MemoMove::TextEnd}},
      {PageDown, kShift, MemoCommand{MemoAction::Select, MemoMove::NextPage}},
      {Backspace, kShift, MemoCommand{MemoAction::DeleteBackward}},
      {Backspace, kControl, MemoCommand{MemoAction::DeleteWordBackward}},
      {Backspace, kAlt, MemoCommand{MemoAction::Undo}},
      {Z, kShift | kControl, MemoCommand{MemoAction::Redo}},
      {Y, kControl, MemoCommand{MemoAction::Redo}},
      {Delete, kShift, MemoCommand{MemoAction::Cut}},
      {Insert, kControl, MemoCommand{MemoAction::Copy}},
      {Insert, kShift, MemoCommand{MemoAction::Paste}},
      {Enter, kShift, MemoCommand{MemoAction::NewLine}},
      {A, kControl, MemoCommand{MemoAction::SelectAll}},
      {A, kNoModifier, std::nullopt},  // typed, not a command
      {Left, kAlt, std::nullopt},
      {Z, kAlt | kControl, std::nullopt},
      {Insert, kNoModifier, std::nullopt},
  };
  for (const KeyCase& each : cases) {
    // Comparing the optionals whole catches a missing command, a command where none belongs and a
    // wrong one alike.
    EXPECT_EQ(CommandForKey(each.key, each.modifiers), each.command)
        << static_cast<int>(each.key) << " with " << each.modifiers;
  }
}

// Positions count UTF-16 units from the start of the text, so a surrogate pair takes two and a
// line break one. A caret that differs from the anchor means a selection, and a caret below the
// anchor one that was made backwards.
struct EditCase {
  const char* name;
  std::u16string start;  // the caret at its start
  std::vector<Step> steps;
  std::u16string text;
  MemoPosition caret;
  MemoPosition anchor;
};

// Each row gets a box of its own, so that undo steps and clipboard contents cannot pass from one
// row to the next. The EXPECT macros let the remaining rows run after a failure, and the row's
// name tells which one failed.
void Check(const std::vector<EditCase>& cases, MemoConventions conventions = kQtConventions) {
  for (const EditCase& edit : cases) {
    MemoBox box(conventions);
    // Four kinds of line break, CR LF, CR, U+2029 and LF, make 9 units. Pasting turns each into a
    // single LF and leaves 8, so the caret ends at 8 in an empty text and at 10 after two typed
    // characters.
    box.clipboard = u"一\r\n二\r三\u2029四\n";
    box.editor.SetText(edit.start);
    box.Do(edit.steps);
    EXPECT_EQ(box.Text(), edit.text) << edit.name;
    EXPECT_EQ(box.editor.Caret(), edit.caret) << edit.name;
    // The text can be right while a selection is left over, which the next typed character would
    // replace, so the anchor is checked as well as the caret.
    EXPECT_EQ(box.editor.Anchor(), edit.anchor) << edit.name;
  }
}

TEST(MemoEditorTest, EditsByKeysAndTheClipboard) {
  // In "a combining mark goes with its character" the caret goes 0, 1, 4 and back to 1, since e
  // and its two marks are passed as one, and Delete then removes all three units. Backspace is
  // finer: from 4 it removes only the last mark and stops at 3. In "cut and paste back" the
  // selection runs from anchor 3 to caret 1, so "bc" is cut and pasted before "a", which leaves
  // the caret at 2.
  Check({
      {"typing", u"", {u"ab c"}, u"ab c", 4, 4},
      {"enter starts a line", u"", {u"ab", Stroke{Enter}, u"c"}, u"ab\nc", 4, 4},
      {"backspace and delete",
       u"",
       {u"abcd", Stroke{Backspace}, Stroke{Home}, Stroke{Delete}},
       u"bc",
       0,
       0},
      {"typing replaces the selection",
       u"",
       {u"hello world", Stroke{Home, kShift}, u"x"},
       u"x",
       1,
       1},
      {"paste turns every line break into one",
       u"",
       {Stroke{V, kControl}},
       u"一\n二\n三\n四\n",
       8,
       8},
      {"cut and paste back",
       u"abc",
       {Stroke{End}, Stroke{Left, kShift}, Stroke{Left, kShift}, Stroke{X, kControl}, Stroke{Home},
        Stroke{V, kControl}},
       u"bca",
       2,
       2},
      {"the other clipboard keys",
       u"abc",
       {Stroke{Right, kShift}, Stroke{Insert, kControl}, Stroke{End}, Stroke{Insert, kShift},
        Stroke{Left, kShift}, Stroke{Delete, kShift}},
       u"abc",
       3,
       3},
      {"a surrogate pair goes as one",
       u"",
       {u"a\U0001F600", Stroke{Left}, Stroke{Left}, Stroke{Right}, Stroke{Delete}},
       u"a",
       1,
       1},
      {"a combining mark goes with its character",
       u"ae\u0301\u0302b",
       {Stroke{Right}, Stroke{Right}, Stroke{Left}, Stroke{Delete}},
       u"ab",
       1,
       1},
      {"backspace takes back one mark at a time",
       u"ae\u0301\u0302b",
       {Stroke{End}, Stroke{Left}, Stroke{Backspace}},
       u"ae\u0301b",
       3,
       3},
      {"ctrl+delete and ctrl+backspace take words",
       u"one two three",
       {Stroke{Delete, kControl}, Stroke{End}, Stroke{Backspace, kControl}},
       u"two ",
       4,
       4},
      {"ctrl+backspace at a line's start joins the lines",
       u"ab\ncd",
       {Stroke{Down}, Stroke{Home}, Stroke{Backspace, kControl}},
       u"abcd",
       2,
       2},
      {"a deleting key takes only the selection",
       u"one two three",
       {Stroke{End}, Stroke{Left, kShift}, Stroke{Left, kShift}, Stroke{Backspace, kControl}},
       u"one two thr",
       11,
       11},
  });
}

// Typing merges into one step, and so does deleting in one direction; a paste is a step of its
// own. After an undo the caret stands after the text that came back, nothing selected, so the
// next key adds to the text.
TEST(MemoEditorTest, UndoAndRedo) {
  // In "typing and deleting are steps apart" the text goes ab, a, ac, a, and three undos lead back
  // over ac and a to ab. The paste row presses undo four times for three steps: the extra press
  // must change nothing and keep the redo steps, since the two redos then bring back the typing
  // and the paste. Typing over a selection is one step with the removal, so a single undo and redo
  // cover both.
  const std::vector<EditCase> cases{
      {"undo of a deleted word, then typing",
       u"你好 世界 hello world",
       {Stroke{End}, Stroke{Left, kShift | kControl}, Stroke{Delete}, Stroke{Z, kControl}, u"X"},
       u"你好 世界 hello worldX",
       18,
       18},
      {"undo of a backspace, then typing",
       u"",
       {u"hello world", Stroke{Backspace}, Stroke{Z, kControl}, u"X"},
       u"hello worldX",
       12,
       12},
      {"undo of a delete at the start, then typing",
       u"hello world",
       {Stroke{Delete}, Stroke{Z, kControl}, u"X"},
       u"hXello world",
       2,
       2},
      {"backspaces are one step",
       u"",
       {u"hello world", Stroke{Backspace}, Stroke{Backspace}, Stroke{Backspace},
        Stroke{Z, kControl}},
       u"hello world",
       11,
       11},
      {"deletes are one step",
       u"hello world",
       {Stroke{Delete}, Stroke{Delete}, Stroke{Delete}, Stroke{Z, kControl}},
       u"hello world",
       3,
       3},
      {"a deletion elsewhere starts a step",
       u"",
       {u"hello world", Stroke{Backspace}, Stroke{Backspace}, Stroke{Left}, Stroke{Backspace},
        Stroke{Z, kControl}},
       u"hello wor",
       8,
       8},
      {"a change of direction ends the run",
       u"",
       {u"hello world", Stroke{Backspace}, Stroke{Home}, Stroke{Delete}, Stroke{Z, kControl}},
       u"hello worl",
       1,
       1},
      {"typing and deleting are steps apart",
       u"",
       {u"ab", Stroke{Backspace}, u"c", Stroke{Backspace}, Stroke{Z, kControl}, Stroke{Z, kControl},
        Stroke{Z, kControl}},
       u"ab",
       2,
       2},
      {"word deletions stand alone",
       u"one two three",
       {Stroke{End}, Stroke{Backspace, kControl}, Stroke{Backspace, kControl}, Stroke{Z, kControl}},
       u"one two ",
       8,
       8},
      {"a paste and typing, undone and redone",
       u"",
       {u"你好", Stroke{V, kControl}, Stroke{Backspace}, Stroke{Z, kControl}, Stroke{Z, kControl},
        Stroke{Z, kControl}, Stroke{Z, kControl}, Stroke{Y, kControl},
        Stroke{Z, kShift | kControl}},
       u"你好一\n二\n三\n四\n",
       10,
       10},
      {"redo after an undo of typing over a selection",
       u"hello world",
       {Stroke{End}, Stroke{Left, kShift | kControl}, u"XY", Stroke{Z, kControl},
        Stroke{Y, kControl}},
       u"hello XY",
       8,
       8},
      {"typing after an undo drops the redo",
       u"",
       {u"ab", Stroke{Z, kControl}, u"c", Stroke{Y, kControl}},
       u"c",
       1,
       1},
  };
  // The same on both desktops: no box leaves the text that came back selected.
  Check(cases, kQtConventions);
  Check(cases, kWindowsConventions);
}

// The places Ctrl+Right and Ctrl+Left stop at, as a Qt text box stops: past a word and the
// spaces after it, punctuation a word of its own, a line's end a stop of its own.
TEST(MemoEditorTest, WordMovesStopWhereAQtBoxStops) {
  const std::u16string text = u"你好 世界 hello, world_x  foo.bar\nnext";
  // The stop at 13 lies past the comma and its space, and the one at 22 past "world_x", whose
  // underscore does not split it, and two spaces. The line's end at 29 and the next line's start
  // at 30 are separate stops. The repeated 34, like the repeated 0 in the list below, checks that
  // a further press at the text's end stays there.
  const std::vector<MemoPosition> forward{3, 6, 11, 13, 22, 25, 26, 29, 30, 34, 34};
  const std::vector<MemoPosition> back{30, 29, 26, 25, 22, 13, 11, 6, 3, 0, 0};
  MemoBox box;
  box.editor.SetText(text);
  for (const MemoPosition expected : forward) {
    box.Press({Right, kControl});
    EXPECT_EQ(box.editor.Caret(), expected);
  }
  // Starts from 34, where the loop above left the caret, so the two loops must stay in this order
  // and share the box.
  for (const MemoPosition expected : back) {
    box.Press({Left, kControl});
    EXPECT_EQ(box.editor.Caret(), expected);
  }
}

// Up on the first line and Down on the last leave the caret where it is. With Shift they select
// to the text's ends in a Qt box, and select nothing more in a Windows one.
TEST(MemoEditorTest, UpAndDownAtTheTextsEnds) {
  const std::u16string text = u"abcdef\nxyz\nlmnop";
  // In the last row the lines start at 0, 5 and 7. From 11, column 4, the first Up can only reach
  // the end of "b" at 6, but the second must return to column 4, not to column 1. The row before
  // it shows that a plain Up with nowhere to go keeps the selection too, where a plain Left would
  // collapse it.
  const std::vector<EditCase> both{
      {"up on the first line", text, {Stroke{Right}, Stroke{Right}, Stroke{Up}}, text, 2, 2},
      {"down on the last line",
       text,
       {Stroke{End, kControl}, Stroke{Left}, Stroke{Left}, Stroke{Down}},
       text,
       14,
       14},
      {"up keeps a selection on the first line",
       text,
       {Stroke{Right, kShift}, Stroke{Up}},
       text,
       1,
       0},
      {"the column is kept across a short line",
       u"aaaa\nb\naaaa",
       {Stroke{End, kControl}, Stroke{Up}, Stroke{Up}},
       u"aaaa\nb\naaaa",
       4,
       4},
  };
  Check(both, kQtConventions);
  Check(both, kWindowsConventions);
  const std::vector<Step> shiftAtEnds{Stroke{Right}, Stroke{Right}, Stroke{Up, kShift}};
  const std::vector<Step> shiftDownAtEnd{Stroke{End, kControl}, Stroke{Left}, Stroke{Left},
                                         Stroke{Down, kShift}};
  // The lines start at 0, 7 and 11 and the text ends at 16. The caret goes from 2 to 0 and from 14
  // to 16 while the anchor stays, which selects the rest of the line in that direction.
  Check({{"shift+up on the first line", text, shiftAtEnds, text, 0, 2},
         {"shift+down on the last line", text, shiftDownAtEnd, text, 16, 14}},
        kQtConventions);
  Check({{"shift+up on the first line", text, shiftAtEnds, text, 2, 2},
         {"shift+down on the last line", text, shiftDownAtEnd, text, 14, 14}},
        kWindowsConventions);
}

// Plain Left and Right end a selection at its left or right side without a further step, while the
// other moves start from the caret and drop the anchor.
TEST(MemoEditorTest, ArrowsCollapseASelectionToTheirSide) {
  const std::u16string text = u"abcdef\nghijkl";
  // In "right" the selection has anchor 1 and caret 2, so Right stops at 2 and not at 3. In "down
  // goes on from the caret" the caret is at 5 and the anchor at 6; the second line starts at 7, so
  // column 5 gives 12, where a move from the anchor would give 13.
  Check({
      {"left",
       text,
       {Stroke{Right}, Stroke{Right, kShift}, Stroke{Right, kShift}, Stroke{Left}},
       text,
       1,
       1},
      {"right",
       text,
       {Stroke{Right}, Stroke{Right, kShift}, Stroke{Right, kShift}, Stroke{Left, kShift},
        Stroke{Right}},
       text,
       2,
       2},
      {"ctrl+right goes on from the caret",
       text,
       {Stroke{Right, kShift}, Stroke{Right, kControl}},
       text,
       6,
       6},
      {"down goes on from the caret",
       text,
       {Stroke{End}, Stroke{Left, kShift}, Stroke{Down}},
       text,
       12,
       12},
      {"select all", text, {Stroke{A, kControl}}, text, 13, 0},
      {"shift+end, then shift+down",
       text,
       {Stroke{End, kShift}, Stroke{Down, kShift}},
       text,
       13,
       0},
  });
}

}  // namespace
}  // namespace yanzhou::forms::testing
