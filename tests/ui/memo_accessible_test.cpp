// The memo as a screen reader reads it on Linux: text by characters, words and lines through
// Qt's accessibility interface, with the units the Windows reader interfaces share, and edits a
// reader makes going through the editor, so the user's undo takes them back.
#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QAccessibleTextInterface>

#include "memo_test_support.h"

namespace yanzhou::ui::testing {
namespace {

using MemoAccessibleTest = MemoTest;

// hello0-4 ,5 _6 big7-9 _10 world11-15 \n16 second17-22 _23 line24-27, 28 in all.
void TypeTwoLines(MemoTest& test) {
  // Typed key by key, so the text enters the editor's undo history like a user's; the undo test
  // relies on that.
  test.Keys(QStringLiteral("hello, big world"));
  test.Key(Qt::Key_Return);
  test.Keys(QStringLiteral("second line"));
}

TEST_F(MemoAccessibleTest, ReadsTheTextByUnits) {
  TypeTwoLines(*this);
  // Qt keeps this interface in its own cache and owns it, so the test must not delete it.
  QAccessibleInterface* memo = QAccessible::queryAccessibleInterface(memo_);
  ASSERT_NE(memo, nullptr);
  QAccessibleTextInterface* text = memo->textInterface();
  ASSERT_NE(text, nullptr);
  enum Where { At, Before, After };
  // One question to the text interface and its answer. `start` is included and `end` is not; where
  // no such unit exists the text is empty and both are -1.
  struct Case {
    Where where;
    int offset;
    QAccessible::TextBoundaryType boundary;
    QString expected;
    int start;
    int end;
  };
  // Offset 8 is the i of big. The word there takes its trailing space, giving 7 to 11; the unit
  // before it is the comma with its space, 5 to 7; the word after it stops before the line break,
  // 11 to 16. A line, by contrast, includes its break, so the first one runs from 0 to 17.
  const Case cases[] = {
      {At, 8, QAccessible::WordBoundary, QStringLiteral("big "), 7, 11},
      {Before, 8, QAccessible::WordBoundary, QStringLiteral(", "), 5, 7},
      {After, 8, QAccessible::WordBoundary, QStringLiteral("world"), 11, 16},
      {Before, 0, QAccessible::WordBoundary, QString(), -1, -1},
      {At, 20, QAccessible::LineBoundary, QStringLiteral("second line"), 17, 28},
      {Before, 20, QAccessible::LineBoundary, QStringLiteral("hello, big world\n"), 0, 17},
      {After, 3, QAccessible::LineBoundary, QStringLiteral("second line"), 17, 28},
      {After, 20, QAccessible::LineBoundary, QString(), -1, -1},
      {At, 2, QAccessible::CharBoundary, QStringLiteral("l"), 2, 3},
      {At, 0, QAccessible::NoBoundary, QStringLiteral("hello, big world\nsecond line"), 0, 28},
  };
  for (const Case& c : cases) {
    // Starting at 0 means that an expected -1 has to be written by the call itself.
    int start = 0;
    int end = 0;
    const QString found = c.where == At ? text->textAtOffset(c.offset, c.boundary, &start, &end)
                          : c.where == Before
                              ? text->textBeforeOffset(c.offset, c.boundary, &start, &end)
                              : text->textAfterOffset(c.offset, c.boundary, &start, &end);
    EXPECT_EQ(found, c.expected) << c.where << " " << c.offset << " " << c.boundary;
    EXPECT_EQ(start, c.start) << c.where << " " << c.offset << " " << c.boundary;
    EXPECT_EQ(end, c.end) << c.where << " " << c.offset << " " << c.boundary;
  }
}

TEST_F(MemoAccessibleTest, AReadersEditIsUndoneByTheUser) {
  TypeTwoLines(*this);
  QAccessibleEditableTextInterface* editable =
      QAccessible::queryAccessibleInterface(memo_)->editableTextInterface();
  ASSERT_NE(editable, nullptr);
  // The end offset is exclusive: 7 to 10 covers exactly big and leaves the space after it.
  editable->replaceText(7, 10, QStringLiteral("small"));
  EXPECT_EQ(memo_->toPlainText(), QStringLiteral("hello, small world\nsecond line"));
  // A single undo must bring back big and remove small together, without touching the text typed
  // before.
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(memo_->toPlainText(), QStringLiteral("hello, big world\nsecond line"));
}

}  // namespace
}  // namespace yanzhou::ui::testing
