// Text dropped into a memo, on real widgets: the drop events a drag from another program
// brings; and a click on the selection that drags nothing.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include "memo_test_support.h"
#include "ui/qt/memo.h"

namespace yanzhou::ui::testing {
namespace {

using MemoDragTest = MemoTest;

// Where a caret at `position` would be drawn, in the viewport: the middle of its height.
QPoint PointOf(Memo& memo, qsizetype position) {
  const qsizetype caret = memo.CaretPosition();
  memo.Select(position, position);
  const QPoint point = memo.cursorRect().center();
  memo.Select(caret, caret);
  return point;
}

// A drag from elsewhere (no source in this program) over the viewport, then its drop; whether
// the box took it.
bool DropFromElsewhere(Memo& memo, QPoint at, const QString& text) {
  QMimeData data;
  data.setText(text);
  const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
  QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(memo.viewport(), &enter);
  if (!enter.isAccepted()) return false;
  QDragMoveEvent move(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(memo.viewport(), &move);
  QDropEvent drop(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(memo.viewport(), &drop);
  return drop.isAccepted();
}

TEST_F(MemoDragTest, TextFromElsewhereIsCopiedInAtTheDropPoint) {
  memo_->setPlainText(QStringLiteral("hello world"));
  QSignalSpy changes(memo_, &Memo::textChanged);
  EXPECT_TRUE(DropFromElsewhere(*memo_, PointOf(*memo_, 5), QStringLiteral(",\r\n你好")));
  EXPECT_EQ(memo_->toPlainText(), QStringLiteral("hello,\n你好 world"));
  EXPECT_EQ(changes.size(), 1);
  memo_->undo();
  EXPECT_EQ(memo_->toPlainText(), QStringLiteral("hello world"));
}

TEST_F(MemoDragTest, AReadOnlyBoxRefusesTheDrag) {
  memo_->setPlainText(QStringLiteral("hello world"));
  memo_->setReadOnly(true);
  EXPECT_FALSE(DropFromElsewhere(*memo_, PointOf(*memo_, 5), QStringLiteral("X")));
  EXPECT_EQ(memo_->toPlainText(), QStringLiteral("hello world"));
}

// A press on the selection that the pointer does not drag away puts the caret there.
TEST_F(MemoDragTest, AClickOnTheSelectionPlacesTheCaret) {
  memo_->setPlainText(QStringLiteral("hello world"));
  memo_->Select(0, 5);
  QTest::mouseClick(memo_->viewport(), Qt::LeftButton, {}, PointOf(*memo_, 2));
  EXPECT_EQ(memo_->SelectedText(), QString());
  EXPECT_EQ(memo_->CaretPosition(), 2);
}

}  // namespace
}  // namespace yanzhou::ui::testing
