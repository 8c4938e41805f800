#include "ui/qt/memo_glyphs.h"

#include <QTextLayout>
#include <cmath>

namespace yanzhou::ui {
namespace {

constexpr int kTabStopInSpaces = 8;

char32_t CharacterAt(QStringView line, qsizetype position, qsizetype* length) {
  const QChar unit = line[position];
  if (unit.isHighSurrogate() && position + 1 < line.size() && line[position + 1].isLowSurrogate()) {
    *length = 2;
    return QChar::surrogateToUcs4(unit, line[position + 1]);
  }
  *length = 1;
  return unit.unicode();
}

}  // namespace

// The line is as high as the tallest of the fonts that Latin and Chinese text are drawn in.
MemoGlyphs::MemoGlyphs(const QFont& font) : metrics_(font), basic_(0x10000, -1.0) {
  QTextLayout sample(QStringLiteral("Ag中文"), font);
  sample.beginLayout();
  const QTextLine line = sample.createLine();
  sample.endLayout();
  lineHeight_ = std::ceil(std::max(line.height(), metrics_.height()));
  ascent_ = std::ceil(std::max(line.ascent(), metrics_.ascent()));
  tabStop_ = Advance(U' ') * kTabStopInSpaces;
}

MemoCluster MemoGlyphs::ClusterAt(QStringView line, qsizetype position, qreal x) {
  qsizetype length = 0;
  const char32_t first = CharacterAt(line, position, &length);
  qreal width = 0;
  if (first == U'\t') {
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
    if (width < 0) width = metrics_.horizontalAdvance(QChar(static_cast<char16_t>(character)));
    return width;
  }
  const auto known = supplementary_.constFind(character);
  if (known != supplementary_.constEnd()) return *known;
  const qreal width = metrics_.horizontalAdvance(QString::fromUcs4(&character, 1));
  supplementary_.insert(character, width);
  return width;
}

}  // namespace yanzhou::ui
