/*
 * Lays a stretch of text out once as a single unwrapped line, then answers widths, offsets and
 * hits from that line. Drawing uses the same layout, so measured places and painted glyphs agree.
 */
#include "ui/qt/memo_shaped.h"

#include <QPainter>
#include <QTextOption>

namespace yanzhou::ui {

QtShapedRun::QtShapedRun(QStringView text, const QFont& font, qreal tabStop)
    : layout_(text.toString(), font) {
  QTextOption options;
  options.setWrapMode(QTextOption::NoWrap);
  options.setTextDirection(Qt::LeftToRight);
  if (tabStop > 0) options.setTabStopDistance(tabStop);
  layout_.setTextOption(options);
  layout_.setCacheEnabled(true);
  layout_.beginLayout();
  // The line is given no width, so endLayout lets it run unbounded. It refers into layout_ and is
  // usable only while that lives.
  line_ = layout_.createLine();
  layout_.endLayout();
}

double QtShapedRun::XAt(std::size_t at) const {
  return line_.cursorToX(static_cast<int>(at));
}

double QtShapedRun::Width() const {
  return line_.horizontalAdvance();
}

// With a first character 10 wide, x = 7 is past its middle and gives 1 here, while CharacterOver
// gives 0.
std::size_t QtShapedRun::BoundaryNear(double x) const {
  return static_cast<std::size_t>(line_.xToCursor(x, QTextLine::CursorBetweenCharacters));
}

std::size_t QtShapedRun::CharacterOver(double x) const {
  return static_cast<std::size_t>(line_.xToCursor(x, QTextLine::CursorOnCharacter));
}

// Glyphs may reach above or below the line's band, as they do in the other lines; only the
// highlight is kept within it, over them.
void QtShapedRun::Draw(QPainter& painter, qreal left, qreal baseline, const QRectF& band,
                       int selectionStart, int selectionEnd, const QPalette& colours) const {
  // Drawing starts from the line's top: baseline 20 with ascent 15 gives 5.
  const QPointF origin(left, baseline - line_.ascent());
  painter.setPen(colours.color(QPalette::Text));
  layout_.draw(&painter, origin);
  // A selection wholly before the stretch arrives clamped to 0 and 0.
  if (selectionEnd <= selectionStart) return;
  QTextLayout::FormatRange selected;
  selected.start = selectionStart;
  selected.length = selectionEnd - selectionStart;
  selected.format.setBackground(colours.brush(QPalette::Highlight));
  selected.format.setForeground(colours.brush(QPalette::HighlightedText));
  painter.save();
  // Intersecting keeps the painter's earlier clip in force.
  painter.setClipRect(band, Qt::IntersectClip);
  layout_.draw(&painter, origin, {selected});
  painter.restore();
}

}  // namespace yanzhou::ui
