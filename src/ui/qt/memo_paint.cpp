// The memo on the screen: the lines the editor says are visible, the text an input method is
// composing, and the caret.
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ui/qt/memo.h"
#include "ui/qt/memo_shaped.h"
#include "ui/qt/qt_strings.h"

namespace yanzhou::ui {
namespace {

// A device pixel's edge within this much counts as that edge, against rounding in the
// transform.
constexpr qreal kEdgeTolerance = 1.0 / 64;

}  // namespace

// Only the lines in the exposed rectangle, and in each only the characters inside it, inside
// the text area: a character scrolled half out of it is cut at its edge, not drawn over the
// margin and the frame.
void Memo::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const QRect area = TextArea();
  const QRect exposed = event->rect() & area;
  if (!exposed.isEmpty()) {
    painter.setClipRect(exposed);
    const QRectF inText = QRectF(exposed).translated(-area.topLeft());
    for (const forms::MemoVisibleLine& line :
         editor_.VisibleLinesIn({inText.left(), inText.top()}, {inText.right(), inText.bottom()})) {
      PaintLine(painter, line);
    }
    painter.setClipping(false);
  }
  if (caretShown_ && hasFocus()) PaintCaret(painter);
  if (editor_.HasDropCaret()) PaintCaretAt(painter, CharacterRect(editor_.DropCaret()));
}

void Memo::PaintLine(QPainter& painter, const forms::MemoVisibleLine& line) {
  const QRect area = TextArea();
  const qreal top = area.top() + line.top;
  const qreal lineHeight = surface_.LineHeight();
  const qreal baseline = top + surface_.Ascent();
  const QStringView text(editor_.Document().LineText(line.line));
  const forms::MemoPosition caret = editor_.Caret();
  const QPalette& colours = palette();
  qreal x = area.left() + line.left;
  // The composed text stands at the caret and pushes what follows it to the right.
  bool composing = !preedit_.isEmpty() && editor_.Document().LineOf(caret) == line.line;
  const auto composeAt = [&](std::size_t position) {
    if (!composing || line.lineStart + static_cast<forms::MemoPosition>(position) != caret) return;
    QFont underlined = font();
    underlined.setUnderline(true);
    painter.setFont(underlined);
    painter.setPen(colours.color(QPalette::Text));
    painter.drawText(QPointF(x, baseline), preedit_);
    x += QFontMetricsF(underlined).horizontalAdvance(preedit_);
    composing = false;
  };
  auto shaped = line.shaped.begin();
  for (const forms::MemoCluster& cluster : line.clusters) {
    composeAt(cluster.position);
    if (cluster.shaped) {
      PaintShaped(painter, line, *shaped++, QRectF(x, top, cluster.width, lineHeight), baseline);
      x += cluster.width;
      continue;
    }
    painter.setFont(font());
    const forms::MemoPosition position =
        line.lineStart + static_cast<forms::MemoPosition>(cluster.position);
    const bool selected = position >= editor_.SelectionStart() && position < editor_.SelectionEnd();
    if (selected) {
      painter.fillRect(QRectF(x, top, cluster.width, lineHeight),
                       colours.color(QPalette::Highlight));
    }
    if (text[static_cast<qsizetype>(cluster.position)] != QLatin1Char('\t')) {
      painter.setPen(colours.color(selected ? QPalette::HighlightedText : QPalette::Text));
      painter.drawText(QPointF(x, baseline), text.mid(static_cast<qsizetype>(cluster.position),
                                                      static_cast<qsizetype>(cluster.length))
                                                 .toString());
    }
    x += cluster.width;
  }
  composeAt(line.end);
  // Inside a shaped piece the composed text stands over the piece, at the caret.
  if (composing) {
    x = CharacterRect(caret).left();
    painter.fillRect(QRectF(x, top, QFontMetricsF(font()).horizontalAdvance(preedit_), lineHeight),
                     colours.color(QPalette::Base));
    composeAt(static_cast<std::size_t>(caret - line.lineStart));
  }
}

// The shaped stretch highlights its own selected glyphs.
void Memo::PaintShaped(QPainter& painter, const forms::MemoVisibleLine& line,
                       const forms::MemoShapedSpan& span, QRectF room, qreal baseline) const {
  const forms::MemoPosition start =
      line.lineStart + static_cast<forms::MemoPosition>(span.position);
  const auto inSpan = [&](forms::MemoPosition position) {
    return static_cast<int>(std::clamp<forms::MemoPosition>(
        position - start, 0, static_cast<forms::MemoPosition>(span.length)));
  };
  const QRectF band(TextArea().left(), room.top(), TextArea().width(), room.height());
  static_cast<const QtShapedRun&>(*span.run).Draw(painter, room.left(), baseline, band,
                                                  inSpan(editor_.SelectionStart()),
                                                  inSpan(editor_.SelectionEnd()), palette());
}

// One device pixel wide, on a device pixel, at every scale: the one just left of the caret's
// place, so that the caret never covers the next character's first stroke.
void Memo::PaintCaret(QPainter& painter) const {
  QRectF caret = CharacterRect(editor_.Caret());
  if (!preedit_.isEmpty()) {
    caret.translate(QFontMetricsF(font()).horizontalAdvance(preedit_.left(preeditCursor_)), 0);
  }
  PaintCaretAt(painter, caret);
}

void Memo::PaintCaretAt(QPainter& painter, QRectF caret) const {
  const qreal x = caret.left();
  const QTransform toDevice = painter.deviceTransform();
  const qreal column = std::floor(toDevice.map(QPointF(x, caret.top())).x() + kEdgeTolerance) - 1;
  const QTransform fromDevice = toDevice.inverted();
  const qreal left = fromDevice.map(QPointF(column, 0)).x();
  const qreal right = fromDevice.map(QPointF(column + 1, 0)).x();
  painter.fillRect(QRectF(left, caret.top(), right - left, caret.height()),
                   palette().color(QPalette::Text));
}

}  // namespace yanzhou::ui
