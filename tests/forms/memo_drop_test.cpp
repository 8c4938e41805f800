// Dragging the selection out of the memo and dropping text into it, as a front end drives it.
#include <gtest/gtest.h>

#include "memo_editor_support.h"

namespace yanzhou::forms::testing {
namespace {

// "hello world foo" with "world" (6..11) selected; Latin characters are 5 wide, lines 10 high.
MemoBox WorldSelected() {
  MemoBox box;
  box.editor.SetText(u"hello world foo\nsecond line");
  box.editor.Select(6, 11);
  return box;
}

TEST(MemoDropTest, APressOnTheSelectionKeepsItForADrag) {
  MemoBox box = WorldSelected();
  box.editor.Press({42, 5}, MemoClick::Single, false);  // over the 'r' of "world"
  EXPECT_TRUE(box.editor.PressedOnSelection());
  box.editor.DragTo({90, 15});  // the front end has not started its drag yet
  EXPECT_EQ(box.editor.SelectedText(), u"world");
  box.editor.SelectionDragStarted();
  EXPECT_FALSE(box.editor.PressedOnSelection());
  EXPECT_EQ(box.editor.SelectedText(), u"world");
}

TEST(MemoDropTest, AClickOnTheSelectionWithoutADragPlacesTheCaret) {
  MemoBox box = WorldSelected();
  box.editor.Press({42, 5}, MemoClick::Single, false);
  box.editor.Release();
  EXPECT_FALSE(box.editor.HasSelection());
  EXPECT_EQ(box.editor.Caret(), 8);
}

struct PressCase {
  const char* what;
  MemoPoint point;
  MemoClick click;
  bool extend;
};

// Beside the selection, past the line's end, with Shift or a second click, a press selects as
// always.
TEST(MemoDropTest, OtherPressesSelectAsAlways) {
  const std::vector<PressCase> cases{
      {"left of the selection", {27, 5}, MemoClick::Single, false},
      {"right after its last character", {57, 5}, MemoClick::Single, false},
      {"past the line's end", {95, 5}, MemoClick::Single, false},
      {"with Shift", {42, 5}, MemoClick::Single, true},
      {"a double-click", {42, 5}, MemoClick::Double, false},
  };
  for (const PressCase& each : cases) {
    MemoBox box = WorldSelected();
    box.editor.Press(each.point, each.click, each.extend);
    EXPECT_FALSE(box.editor.PressedOnSelection()) << each.what;
  }
}

struct DropCase {
  const char* what;
  MemoPoint point;
  std::u16string text;
  bool moveSelection;
  bool changed;
  std::u16string after;
  MemoPosition caret;
};

TEST(MemoDropTest, DroppedTextGoesInAtThePoint) {
  const std::vector<DropCase> cases{
      {"copied in from elsewhere",
       {2, 15},
       u"X",
       false,
       true,
       u"hello world foo\nXsecond line",
       17},
      {"moved to the right, past other text",
       {75, 5},
       u"world",
       true,
       true,
       u"hello  fooworld\nsecond line",
       15},
      {"moved to the left", {0, 5}, u"world", true, true, u"worldhello  foo\nsecond line", 5},
      {"moved onto the next line",
       {30, 15},
       u"world",
       true,
       true,
       u"hello  foo\nsecondworld line",
       22},
      {"dropped onto itself", {42, 5}, u"world", true, false, u"hello world foo\nsecond line", 11},
      {"at its very end", {55, 5}, u"world", true, false, u"hello world foo\nsecond line", 11},
      {"nothing to drop", {2, 15}, u"", false, false, u"hello world foo\nsecond line", 11},
  };
  for (const DropCase& each : cases) {
    MemoBox box = WorldSelected();
    EXPECT_EQ(box.editor.Drop(each.point, each.text, each.moveSelection), each.changed)
        << each.what;
    EXPECT_EQ(box.Text(), each.after) << each.what;
    EXPECT_EQ(box.editor.Caret(), each.caret) << each.what;
  }
}

// One undo takes a whole move back, the text and nothing selected.
TEST(MemoDropTest, AMoveIsOneUndoStep) {
  MemoBox box = WorldSelected();
  ASSERT_TRUE(box.editor.Drop({30, 15}, u"world", true));
  box.editor.Undo();
  EXPECT_EQ(box.Text(), u"hello world foo\nsecond line");
  box.editor.Redo();
  EXPECT_EQ(box.Text(), u"hello  foo\nsecondworld line");
}

TEST(MemoDropTest, AReadOnlyBoxTakesNoDropAndShowsNoDropCaret) {
  MemoBox box = WorldSelected();
  box.editor.SetReadOnly(true);
  box.editor.ShowDropAt({2, 15});
  EXPECT_FALSE(box.editor.HasDropCaret());
  EXPECT_FALSE(box.editor.Drop({2, 15}, u"X", false));
  EXPECT_FALSE(box.editor.Drop({75, 5}, u"world", true));
  EXPECT_EQ(box.Text(), u"hello world foo\nsecond line");
  // It can still be dragged from: a copy leaves it as it is.
  box.editor.Press({42, 5}, MemoClick::Single, false);
  EXPECT_TRUE(box.editor.PressedOnSelection());
}

TEST(MemoDropTest, WhatADropDoes) {
  struct Case {
    bool readOnly;
    MemoDropOffer offer;
    MemoDropAction action;
  };
  const Case cases[] = {
      // Own text moves; the copy key copies it; a drag that allows no move copies it.
      {false, {true, false, true, true}, MemoDropAction::Move},
      {false, {true, true, true, true}, MemoDropAction::Copy},
      {false, {true, false, false, true}, MemoDropAction::Copy},
      // Text from elsewhere is copied, even where its source would allow a move.
      {false, {false, false, true, true}, MemoDropAction::Copy},
      {false, {false, false, true, false}, MemoDropAction::None},
      {false, {true, true, true, false}, MemoDropAction::None},
      // A read-only box takes nothing.
      {true, {true, false, true, true}, MemoDropAction::None},
      {true, {false, false, true, true}, MemoDropAction::None},
  };
  for (const Case& each : cases) {
    MemoBox box = WorldSelected();
    box.editor.SetReadOnly(each.readOnly);
    EXPECT_EQ(box.editor.DropActionFor(each.offer), each.action)
        << "read-only " << each.readOnly << ", from this box " << each.offer.fromThisBox
        << ", copy key " << each.offer.copyKeyHeld << ", move " << each.offer.moveAllowed
        << ", copy " << each.offer.copyAllowed;
  }
}

TEST(MemoDropTest, TheDropCaretFollowsTheDragAndGoesWithTheDrop) {
  MemoBox box = WorldSelected();
  box.editor.ShowDropAt({32, 15});
  ASSERT_TRUE(box.editor.HasDropCaret());
  EXPECT_EQ(box.editor.DropCaret(), 22);
  box.editor.ShowDropAt({300, 5});  // beyond the text area: its edge
  EXPECT_EQ(box.editor.DropCaret(), 15);
  box.editor.Drop({2, 15}, u"X", false);
  EXPECT_FALSE(box.editor.HasDropCaret());
}

}  // namespace
}  // namespace yanzhou::forms::testing
