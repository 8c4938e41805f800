#pragma once

#include <QByteArray>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QRawFont>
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
  // Gives the Chinese characters of a text that have no width yet theirs in one go, so that a
  // pasted text of thousands of distinct characters is not measured one character at a time.
  void Prepare(QStringView text);

 private:
  qreal Advance(char32_t character);
  quint16 DesignAdvance(quint32 glyph) const;

  // The face Chinese text falls back to, and its advances in font units: a character whose
  // advance there equals that of 一 is as wide on the screen as 一.
  QRawFont chinese_;
  QByteArray advances_;  // the face's horizontal metrics table
  quint16 longMetrics_ = 0;
  quint16 referenceUnits_ = 0;
  qreal referenceWidth_ = 0;

  QFontMetricsF metrics_;
  qreal lineHeight_;
  qreal ascent_;
  qreal tabStop_;
  std::vector<qreal> basic_;  // the widths of the basic plane's code units; < 0: not measured
  QHash<char32_t, qreal> supplementary_;
};

}  // namespace yanzhou::ui
