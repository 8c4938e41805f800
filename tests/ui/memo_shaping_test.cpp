// Scripts that join, stack marks or read from right to left, in the memo on a real widget:
// drawn as Qt draws the same text, the caret and the pointer where Qt's layout of the line puts
// them, and a selection across a right-to-left word highlighted on the glyphs it holds.
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTextLayout>
#include <algorithm>
#include <vector>

#include "memo_test_support.h"
#include "ui/qt/memo.h"

namespace yanzhou::ui::testing {
namespace {

// The part of a picture that differs from its top left pixel, the background.
QImage Ink(const QImage& picture) {
  const QRgb background = picture.pixel(0, 0);
  QRect ink;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      if (picture.pixel(x, y) != background) ink |= QRect(x, y, 1, 1);
    }
  }
  return picture.copy(ink);
}

// The text as Qt lays out and draws a paragraph of it, in the memo's font and colours, from
// `left`. Where marks land depends a little on where in a pixel the text starts.
QImage DrawnByQt(const Memo& memo, const QString& text, QSize size, qreal left) {
  QImage picture(size, QImage::Format_RGB32);
  picture.fill(memo.viewport()->palette().color(QPalette::Base));
  QPainter painter(&picture);
  painter.setPen(memo.palette().color(QPalette::Text));
  QTextLayout layout(text, memo.font());
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  layout.draw(&painter, QPointF(left, 4));
  return picture;
}

// Of the pixels of two pictures of the same size, how many differ.
int Differing(const QImage& one, const QImage& other) {
  int differing = 0;
  for (int y = 0; y < one.height(); ++y) {
    for (int x = 0; x < one.width(); ++x) differing += one.pixel(x, y) != other.pixel(x, y);
  }
  return differing;
}

QTextLine LaidOut(QTextLayout& layout) {
  QTextOption options;
  options.setTextDirection(Qt::LeftToRight);
  layout.setTextOption(options);
  layout.beginLayout();
  const QTextLine line = layout.createLine();
  layout.endLayout();
  return line;
}

// Hebrew in order of reading, Arabic joined, Thai and Vietnamese with their marks stacked: the
// memo's line is the very picture Qt's own layout of the line makes.
TEST_F(MemoTest, ShapedScriptsAreDrawnAsQtDrawsThem) {
  const std::vector<QString> lines{
      QStringLiteral("abc \u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD xyz"),
      QStringLiteral("\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645"),
      QStringLiteral(
          "\u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22 \u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35"),
      QStringLiteral("Tie\u0302\u0301ng Vie\u0323\u0302t"),
      QStringLiteral("中文 \u05E9\u05DC\u05D5\u05DD \u0645\u0631\u062D\u0628\u0627 混排"),
  };
  for (const QString& line : lines) {
    memo_->setPlainText(line);
    memo_->Select(0, 0);
    memo_->clearFocus();  // no caret in the picture
    const QImage shown = memo_->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage memoInk = Ink(shown);
    int fewest = memoInk.width() * memoInk.height();
    for (qreal left = 0; left < 4; left += 0.25) {
      const QImage qtInk = Ink(DrawnByQt(*memo_, line, shown.size(), left));
      if (qtInk.size() == memoInk.size()) fewest = std::min(fewest, Differing(memoInk, qtInk));
    }
    EXPECT_EQ(fewest, 0) << line.toStdString();
  }
}

// Right steps through the text as it is stored, as a Qt text box's does in a line that starts
// left to right; the caret stands where Qt's layout of the line puts it.
TEST_F(MemoTest, TheCaretFollowsTheShapedLayout) {
  const QString text = QStringLiteral("ab \u05E9\u05DC\u05D5\u05DD cd");
  memo_->setPlainText(text);
  QTextLayout layout(text, memo_->font());
  const QTextLine line = LaidOut(layout);
  Key(Qt::Key_Home);
  const int left = memo_->cursorRect().left();
  for (qsizetype position = 1; position <= text.size(); ++position) {
    Key(Qt::Key_Right);
    ASSERT_EQ(memo_->CaretPosition(), position);
    const qreal x = line.cursorToX(static_cast<int>(position));
    EXPECT_NEAR(memo_->cursorRect().left() - left, x, 1.0) << "position " << position;
  }
  // A click anywhere along the line puts the caret where Qt's layout says the click is.
  for (int x = 0; x < static_cast<int>(line.naturalTextWidth()); x += 3) {
    QTest::mouseClick(memo_->viewport(), Qt::LeftButton, {},
                      QPoint(left + x, memo_->cursorRect().center().y()));
    EXPECT_EQ(memo_->CaretPosition(), line.xToCursor(x)) << "x " << x;
  }
}

// Selecting "c " and the first Hebrew letter lights up "c ", then, apart from it, that letter
// at the Hebrew word's right end: two stretches of highlight, as in Qt's own boxes.
TEST_F(MemoTest, ASelectionIntoARightToLeftWordIsSplit) {
  memo_->setPlainText(QStringLiteral("abc \u05E9\u05DC\u05D5\u05DD\u05D9\u05DD xyz"));
  Key(Qt::Key_Home);
  Key(Qt::Key_Right);
  Key(Qt::Key_Right);
  for (int step = 0; step < 3; ++step) Key(Qt::Key_Right, Qt::ShiftModifier);
  ASSERT_EQ(memo_->SelectedText(), QStringLiteral("c \u05E9"));
  memo_->clearFocus();
  const QImage shot = memo_->viewport()->grab().toImage();
  const QColor highlight = memo_->palette().color(QPalette::Highlight);
  const int y = memo_->cursorRect().top() + 1;
  int stretches = 0;
  bool inside = false;
  for (int x = 0; x < shot.width(); ++x) {
    const bool lit = shot.pixelColor(x, y) == highlight;
    stretches += lit && !inside ? 1 : 0;
    inside = lit;
  }
  EXPECT_EQ(stretches, 2);
}

}  // namespace
}  // namespace yanzhou::ui::testing

namespace yanzhou::ui::testing {
namespace {

// An input method composing inside a Hebrew word shows its text at the caret, over the word.
TEST_F(MemoTest, ComposingInsideAShapedWordShowsAtTheCaret) {
  memo_->setPlainText(QStringLiteral("ab \u05E9\u05DC\u05D5\u05DD cd"));
  Key(Qt::Key_Home);
  for (int step = 0; step < 5; ++step) Key(Qt::Key_Right);
  const QRect caret = memo_->cursorRect();
  const QImage before = memo_->viewport()->grab().toImage();
  Compose(QStringLiteral("中"), {});
  const QImage composing = memo_->viewport()->grab().toImage();
  const int width = static_cast<int>(QFontMetricsF(memo_->font()).horizontalAdvance(u'中'));
  int changed = 0;
  // Short of the caret, which stands after the composed text.
  for (int x = caret.left() + 1; x < caret.left() + width - 2; ++x) {
    for (int y = caret.top(); y <= caret.bottom(); ++y) {
      changed += before.pixel(x, y) != composing.pixel(x, y) ? 1 : 0;
    }
  }
  EXPECT_GT(changed, width);
  EXPECT_EQ(memo_->toPlainText(), QStringLiteral("ab \u05E9\u05DC\u05D5\u05DD cd"));
}

}  // namespace
}  // namespace yanzhou::ui::testing
