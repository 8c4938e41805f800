#pragma once

#include <QFont>
#include <QPalette>
#include <QStringView>
#include <QTextLayout>

#include "forms/memo_measure.h"

class QPainter;

namespace yanzhou::ui {

// A stretch of a memo line laid out by Qt's shaper, left to right as a Qt text box lays out a
// line that starts in a left-to-right script, with right-to-left runs in the order they are
// read. The glyphs are kept, so that drawing it again shapes nothing.
class QtShapedRun final : public forms::MemoShapedRun {
 public:
  QtShapedRun(QStringView text, const QFont& font, qreal tabStop);

  double XAt(std::size_t at) const override;
  double Width() const override;
  std::size_t BoundaryNear(double x) const override;
  std::size_t CharacterOver(double x) const override;
  // Its left edge at `left`, its baseline at `baseline`; [selectionStart, selectionEnd) is
  // highlighted within `band`, split where the selected text reads in both directions.
  void Draw(QPainter& painter, qreal left, qreal baseline, const QRectF& band, int selectionStart,
            int selectionEnd, const QPalette& colours) const;

 private:
  QTextLayout layout_;
  QTextLine line_;
};

}  // namespace yanzhou::ui
