// The memo on the screen and under the mouse, on a real widget: a long line's view, clicks of
// one, two and three, a drag that leaves the box, the text kept inside its area, the caret's
// width at every scale.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QTest>
#include <set>
#include <vector>

#include "memo_test_support.h"
#include "ui/qt/memo.h"

namespace yanzhou::ui::testing {
namespace {

// A line of 100000 characters stays one line; Home and End reach both of its ends and the
// view follows the caret there.
TEST_F(MemoTest, LongLineCaretMovement) {
  const QString line = QString(50000, QChar(0x4E2D)) + QString(50000, QLatin1Char('x'));
  memo_->setPlainText(line + QStringLiteral("\n第二行"));
  const QRect start = memo_->cursorRect();
  struct Step {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    qsizetype caret;
  };
  const std::vector<Step> steps{
      {Qt::Key_End, Qt::NoModifier, 100000},   {Qt::Key_Home, Qt::NoModifier, 0},
      {Qt::Key_End, Qt::NoModifier, 100000},   {Qt::Key_Left, Qt::NoModifier, 99999},
      {Qt::Key_Down, Qt::NoModifier, 100004},  {Qt::Key_Up, Qt::NoModifier, 99999},
      {Qt::Key_Right, Qt::NoModifier, 100000}, {Qt::Key_Right, Qt::NoModifier, 100001},
  };
  for (const Step& step : steps) {
    Key(step.key, step.modifiers);
    EXPECT_EQ(memo_->CaretPosition(), step.caret) << step.key;
    const QRect caret = memo_->cursorRect();
    EXPECT_TRUE(memo_->viewport()->rect().contains(caret.center())) << step.key;
    if (step.caret <= 100000) {
      EXPECT_EQ(caret.top(), start.top()) << step.key;
    }
  }
  Key(Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(memo_->cursorRect(), start);
}

// What is shown of a long line is drawn where the view stands: the selection's colour fills
// the box at the end of the line as well as at its start.
TEST_F(MemoTest, LongLineIsDrawnWhereverTheViewStands) {
  memo_->setPlainText(QString(100000, QChar(0x4E2D)));
  const QColor highlight = memo_->palette().color(QPalette::Highlight);
  // Most of the line's band across the box is in the selection's colour.
  const auto highlighted = [&] {
    const QImage shot = memo_->viewport()->grab().toImage();
    const int y = memo_->cursorRect().top() + 1;
    int count = 0;
    for (int x = 0; x < shot.width(); ++x) count += shot.pixelColor(x, y) == highlight ? 1 : 0;
    return count > shot.width() / 2;
  };
  EXPECT_FALSE(highlighted());
  Key(Qt::Key_End);
  Key(Qt::Key_Home, Qt::ShiftModifier);
  EXPECT_EQ(memo_->SelectedText().size(), 100000);
  EXPECT_EQ(memo_->CaretPosition(), 0);
  EXPECT_TRUE(highlighted());
  Key(Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(memo_->CaretPosition(), 100000);
  EXPECT_TRUE(highlighted());
}

struct ClickCase {
  const char* name;
  std::function<void(QWidget* viewport, QPoint at)> clicks;
  QString selected;
};

// A double-click takes the word under the pointer; a press soon after it, near it, takes the
// line with its break; a press later or elsewhere is a click of its own.
TEST_F(MemoTest, ClicksOfOneTwoAndThree) {
  const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
  const std::vector<ClickCase> cases{
      {"one",
       [](QWidget* viewport, QPoint at) { QTest::mouseClick(viewport, Qt::LeftButton, {}, at); },
       {}},
      {"two",
       [](QWidget* viewport, QPoint at) { QTest::mouseDClick(viewport, Qt::LeftButton, {}, at); },
       QStringLiteral("world")},
      {"three",
       [](QWidget* viewport, QPoint at) {
         QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
         QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
       },
       QStringLiteral("hello world foo\n")},
      {"three, the last elsewhere",
       [](QWidget* viewport, QPoint at) {
         QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
         QTest::mouseClick(viewport, Qt::LeftButton, {}, at + QPoint(40, 0));
       },
       {}},
      {"three, the last too late",
       [interval](QWidget* viewport, QPoint at) {
         QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
         QTest::qWait(interval + 100);
         QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
       },
       {}},
  };
  for (const ClickCase& click : cases) {
    memo_->setPlainText(QStringLiteral("hello world foo\nsecond line"));
    const QPoint world = memo_->cursorRect().center() + QPoint(40, 0);
    click.clicks(memo_->viewport(), world);
    EXPECT_EQ(memo_->SelectedText(), click.selected) << click.name;
  }
}

// While the button is held with the pointer below the box, the view goes on scrolling down and
// the selection with it; the release stops both.
TEST_F(MemoTest, ADragThatLeavesTheBoxScrollsIt) {
  QString lines;
  for (int line = 0; line < 100; ++line) lines += QStringLiteral("line %1\n").arg(line);
  memo_->setPlainText(lines);
  QWidget* viewport = memo_->viewport();
  const QPoint start = memo_->cursorRect().center();
  QTest::mousePress(viewport, Qt::LeftButton, {}, start);
  QTest::mouseMove(viewport, QPoint(start.x(), viewport->height() + 20));
  const int top = memo_->verticalScrollBar()->value();
  const qsizetype selected = memo_->SelectedText().size();
  EXPECT_TRUE(RunEventsUntil([&] { return memo_->verticalScrollBar()->value() >= top + 3; }));
  EXPECT_GT(memo_->SelectedText().size(), selected);
  EXPECT_TRUE(memo_->viewport()->rect().contains(memo_->cursorRect().center()));
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(start.x(), viewport->height() + 20));
  const int released = memo_->verticalScrollBar()->value();
  QTest::qWait(200);
  EXPECT_EQ(memo_->verticalScrollBar()->value(), released);
}

// Where the view stands in a long line, its characters are cut at the text area's edges: the
// margin between the text and the box's frame stays the colour of the box.
TEST_F(MemoTest, TextStaysInsideTheTextArea) {
  memo_->setPlainText(QString(100000, QChar(0x4E2D)) + QStringLiteral("\n") +
                      QString(100000, QLatin1Char('W')));
  const QRect area = memo_->viewport()->rect().adjusted(4, 4, -4, -4);
  for (const Qt::Key key : {Qt::Key_End, Qt::Key_Down, Qt::Key_Home}) {
    Key(key);
    const QImage shot = memo_->viewport()->grab().toImage();
    const QColor base = memo_->palette().color(QPalette::Base);
    const QRect caret = memo_->cursorRect().adjusted(-1, 0, 1, 0);
    int outside = 0;
    for (int y = 0; y < shot.height(); ++y) {
      for (int x = 0; x < shot.width(); ++x) {
        const bool inked = shot.pixelColor(x, y) != base;
        outside += inked && !area.contains(x, y) && !caret.contains(x, y) ? 1 : 0;
      }
    }
    EXPECT_EQ(outside, 0) << key;
  }
}

QImage Rendered(QWidget* widget, qreal ratio) {
  QImage image(widget->size() * ratio, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  widget->render(&image);
  return image;
}

// The caret is one device pixel wide and stands on a device pixel at 1x, 1.5x and 2x, just left
// of the next character, which it never covers. Each scale is rendered as a screen of that
// scale would show it; the caret is what differs between the focused box and the same box
// without the focus.
TEST_F(MemoTest, TheCaretIsOneDevicePixelWide) {
  memo_->setPlainText(QStringLiteral("a 中"));
  const QColor text = memo_->palette().color(QPalette::Text);
  const QColor base = memo_->palette().color(QPalette::Base);
  for (const qreal ratio : {1.0, 1.5, 2.0}) {
    QTest::mouseClick(memo_->viewport(), Qt::LeftButton, {}, QPoint(200, 8));
    ASSERT_TRUE(memo_->hasFocus());
    Key(Qt::Key_Left);  // before 中, after a space
    const QImage focused = Rendered(memo_->viewport(), ratio);
    QTest::mouseClick(after_, Qt::LeftButton);
    ASSERT_FALSE(memo_->hasFocus());
    const QImage unfocused = Rendered(memo_->viewport(), ratio);
    std::set<int> columns;
    int rows = 0;
    for (int y = 0; y < focused.height(); ++y) {
      for (int x = 0; x < focused.width(); ++x) {
        if (focused.pixel(x, y) == unfocused.pixel(x, y)) continue;
        columns.insert(x);
        ++rows;
        EXPECT_EQ(focused.pixelColor(x, y), text) << ratio << " at " << x << "," << y;
        EXPECT_EQ(unfocused.pixelColor(x, y), base) << ratio << " at " << x << "," << y;
      }
    }
    EXPECT_EQ(columns.size(), 1U) << ratio;
    EXPECT_GE(rows, memo_->cursorRect().height() * ratio - 1) << ratio;
  }
}

}  // namespace
}  // namespace yanzhou::ui::testing
