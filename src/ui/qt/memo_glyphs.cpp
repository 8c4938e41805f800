/*
 * Measures characters and groups a line's units into clusters. The constructor takes the font's
 * heights and the Chinese face's metrics tables; if those can't be used, referenceUnits_ stays 0
 * and Prepare does nothing. Prepare fills basic_ in bulk, and Advance measures what is still
 * negative there when ClusterAt asks for it. LineWidth adds clusters from left to right, because a
 * tab's width depends on where it stands.
 */
#include "ui/qt/memo_glyphs.h"

#include <QFontDatabase>
#include <QTextLayout>
#include <QtEndian>
#include <cmath>

namespace yanzhou::ui {
namespace {

constexpr int kTabStopInSpaces = 8;
constexpr qreal kUnmeasured = -1.0;
// Marks a character already gathered in the current Prepare call, so that a repeated one is
// gathered once.
constexpr qreal kCollected = -2.0;
constexpr char16_t kReference = 0x4E00;  // 一

bool IsIdeograph(char16_t unit) {
  return (unit >= 0x3400 && unit <= 0x4DBF) || (unit >= 0x4E00 && unit <= 0x9FFF) ||
         (unit >= 0xF900 && unit <= 0xFAFF);
}

char32_t CharacterAt(QStringView line, qsizetype position, qsizetype* length) {
  const QChar unit = line[position];
  if (unit.isHighSurrogate() && position + 1 < line.size() && line[position + 1].isLowSurrogate()) {
    *length = 2;
    return QChar::surrogateToUcs4(unit, line[position + 1]);
  }
  *length = 1;
  // A surrogate without its partner counts as a character of one unit, so a caller always moves
  // on.
  return unit.unicode();
}

}  // namespace

// The line is as high as the tallest of the fonts that Latin and Chinese text are drawn in.
MemoGlyphs::MemoGlyphs(const QFont& font) : metrics_(font), basic_(0x10000, kUnmeasured) {
  QTextLayout sample(QStringLiteral("Ag中文"), font);
  sample.beginLayout();
  const QTextLine line = sample.createLine();
  sample.endLayout();
  lineHeight_ = std::ceil(std::max(line.height(), metrics_.height()));
  ascent_ = std::ceil(std::max(line.ascent(), metrics_.ascent()));
  tabStop_ = Advance(U' ') * kTabStopInSpaces;

  chinese_ = QRawFont::fromFont(font, QFontDatabase::SimplifiedChinese);
  advances_ = chinese_.fontTable("hmtx");
  const QByteArray header = chinese_.fontTable("hhea");
  // The last field of "hhea", two big-endian bytes at offset 34, is the number of full entries in
  // "hmtx"; each of those takes four bytes, the advance first.
  if (header.size() >= 36) longMetrics_ = qFromBigEndian<quint16>(header.constData() + 34);
  if (longMetrics_ == 0 || advances_.size() < qsizetype{longMetrics_} * 4) return;
  const QList<quint32> reference = chinese_.glyphIndexesForString(QString(QChar(kReference)));
  // Glyph 0 means that the face lacks the character, so there is no reference to compare with.
  if (reference.size() != 1 || reference.front() == 0) return;
  referenceUnits_ = DesignAdvance(reference.front());
  referenceWidth_ = Advance(kReference);
}

void MemoGlyphs::Prepare(QStringView text) {
  if (referenceUnits_ == 0) return;
  QString unknown;
  for (const QChar unit : text) {
    qreal& width = basic_[unit.unicode()];
    if (width != kUnmeasured || !IsIdeograph(unit.unicode())) continue;
    width = kCollected;
    unknown += unit;
  }
  if (unknown.isEmpty()) return;
  const QList<quint32> glyphs = chinese_.glyphIndexesForString(unknown);
  for (qsizetype index = 0; index < unknown.size(); ++index) {
    const bool likeReference = glyphs.size() == unknown.size() && glyphs[index] != 0 &&
                               DesignAdvance(glyphs[index]) == referenceUnits_;
    // Every gathered mark is replaced here. A character with another advance goes back to
    // unmeasured and is left to Advance.
    basic_[unknown[index].unicode()] = likeReference ? referenceWidth_ : kUnmeasured;
  }
}

// Glyphs past the table's long metrics share its last advance.
quint16 MemoGlyphs::DesignAdvance(quint32 glyph) const {
  // Needs longMetrics_ above 0, or the subtraction wraps round; the constructor's early return
  // ensures it for Prepare. With 3 long metrics, glyph 10 reads entry 2, at byte 8.
  const quint32 entry = std::min<quint32>(glyph, longMetrics_ - 1U);
  return qFromBigEndian<quint16>(advances_.constData() + qsizetype{entry} * 4);
}

MemoCluster MemoGlyphs::ClusterAt(QStringView line, qsizetype position, qreal x) {
  qsizetype length = 0;
  const char32_t first = CharacterAt(line, position, &length);
  qreal width = 0;
  if (first == U'\t') {
    // Runs to the next stop strictly after x: with stops every 32, a tab at 40 is 24 wide, and one
    // at 32 is a full 32.
    width = (std::floor(x / tabStop_) + 1) * tabStop_ - x;
  } else {
    width = Advance(first);
  }
  // Marks are drawn with the character they belong to and take no room of their own.
  while (position + length < line.size()) {
    qsizetype markLength = 0;
    const char32_t next = CharacterAt(line, position + length, &markLength);
    if (!QChar::isMark(next)) break;
    length += markLength;
  }
  return {position, length, width};
}

qreal MemoGlyphs::LineWidth(QStringView line) {
  qreal x = 0;
  for (qsizetype position = 0; position < line.size();) {
    const MemoCluster cluster = ClusterAt(line, position, x);
    x += cluster.width;
    position += cluster.length;
  }
  return x;
}

qreal MemoGlyphs::Advance(char32_t character) {
  if (character < 0x10000) {
    qreal& width = basic_[character];
    // Tests for any negative value, so a measured width of 0 is kept and not measured again.
    if (width < 0) width = metrics_.horizontalAdvance(QChar(static_cast<char16_t>(character)));
    return width;
  }
  // Characters beyond the basic plane are cached in a hash, as the table has room only for 0x10000
  // units.
  const auto known = supplementary_.constFind(character);
  if (known != supplementary_.constEnd()) return *known;
  const qreal width = metrics_.horizontalAdvance(QString::fromUcs4(&character, 1));
  supplementary_.insert(character, width);
  return width;
}

}  // namespace yanzhou::ui
