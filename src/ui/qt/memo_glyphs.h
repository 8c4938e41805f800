#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QStringView>
#include <vector>

namespace yanzhou::ui {

// One character as the memo places it: a code unit, a surrogate pair, and the combining marks
// that follow either.
struct MemoCluster {
  qsizetype position;
  qsizetype length;
  qreal width;
};

// The widths of characters in the memo's font, each measured once and then looked up, so that
// placing a character anywhere in a line of any length needs no shaping of the line: the memo
// lays out and draws only what is visible.
class MemoGlyphs {
 public:
  explicit MemoGlyphs(const QFont& font);

  qreal LineHeight() const { return lineHeight_; }
  qreal Ascent() const { return ascent_; }
  // Tabs stop at every multiple of this, counted from the line's start.
  qreal TabStop() const { return tabStop_; }

  // The cluster that starts at `position` of `line` (positions count from the line's start)
  // when it stands at `x`.
  MemoCluster ClusterAt(QStringView line, qsizetype position, qreal x);
  // The width of a whole line.
  qreal LineWidth(QStringView line);

 private:
  qreal Advance(char32_t character);

  QFontMetricsF metrics_;
  qreal lineHeight_;
  qreal ascent_;
  qreal tabStop_;
  std::vector<qreal> basic_;  // the widths of the basic plane's code units; < 0: not measured
  QHash<char32_t, qreal> supplementary_;
};

}  // namespace yanzhou::ui
