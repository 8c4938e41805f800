/*
 * Measures text for the memo in logical pixels and sorts characters into classes. Setting the font
 * fixes the line's height and reads the Chinese face's advance table; measuring then looks
 * ideographs up there in one batch and gives those that match the reference its known width.
 * Whatever the table can't settle is measured singly.
 */
#include "ui/qt/memo_surface.h"

#include "ui/qt/memo_shaped.h"

#include <QFontDatabase>
#include <QList>
#include <QString>
#include <QTextLayout>
#include <QtEndian>
#include <cmath>

namespace yanzhou::ui {
namespace {

constexpr char16_t kReference = 0x4E00;  // 一
constexpr int kTabStopInSpaces = 8;

// Covers 16-bit ideographs only; those from 0x10000 up are measured singly.
bool IsIdeograph(char32_t character) {
  return (character >= 0x3400 && character <= 0x4DBF) ||
         (character >= 0x4E00 && character <= 0x9FFF) ||
         (character >= 0xF900 && character <= 0xFAFF);
}

}  // namespace

// The line is as high as the tallest of the fonts that Latin and Chinese text are drawn in.
void QtMemoSurface::SetFont(const QFont& font) {
  font_ = font;
  metrics_ = QFontMetricsF(font);
  QTextLayout sample(QStringLiteral("Ag中文"), font);
  sample.beginLayout();
  const QTextLine line = sample.createLine();
  sample.endLayout();
  lineHeight_ = std::ceil(std::max(line.height(), metrics_.height()));
  ascent_ = std::ceil(std::max(line.ascent(), metrics_.ascent()));

  // Cleared before the early returns below, so that a font without a usable table falls back to
  // single measuring instead of keeping the last font's values.
  referenceUnits_ = 0;
  longMetrics_ = 0;
  chinese_ = QRawFont::fromFont(font, QFontDatabase::SimplifiedChinese);
  advances_ = chinese_.fontTable("hmtx");
  const QByteArray header = chinese_.fontTable("hhea");
  // The count of long metrics is the header's last two bytes, 34 and 35, stored big-endian.
  if (header.size() >= 36) longMetrics_ = qFromBigEndian<quint16>(header.constData() + 34);
  // Each long metric takes four bytes, so a count of 3 needs 12. DesignAdvance relies on this
  // check and on a count above zero.
  if (longMetrics_ == 0 || advances_.size() < qsizetype{longMetrics_} * 4) return;
  const QList<quint32> reference = chinese_.glyphIndexesForString(QString(QChar(kReference)));
  if (reference.size() != 1 || reference.front() == 0) return;
  referenceUnits_ = DesignAdvance(reference.front());
  referenceWidth_ = CharacterWidth(kReference);
}

double QtMemoSurface::CharacterWidth(char32_t character) {
  if (character < 0x10000)
    return metrics_.horizontalAdvance(QChar(static_cast<char16_t>(character)));
  return metrics_.horizontalAdvance(QString::fromUcs4(&character, 1));
}

void QtMemoSurface::MeasureCharacters(std::span<const char32_t> characters,
                                      std::span<double> widths) {
  QString ideographs;
  for (std::size_t index = 0; index < characters.size(); ++index) {
    const char32_t character = characters[index];
    if (referenceUnits_ != 0 && character < 0x10000 && IsIdeograph(character)) {
      ideographs += QChar(static_cast<char16_t>(character));
      // Marks a width for the second pass, which meets these characters in the order they were
      // added to the batch.
      widths[index] = -1;
    } else {
      widths[index] = CharacterWidth(character);
    }
  }
  if (ideographs.isEmpty()) return;
  const QList<quint32> glyphs = chinese_.glyphIndexesForString(ideographs);
  qsizetype next = 0;
  for (std::size_t index = 0; index < characters.size(); ++index) {
    if (widths[index] >= 0) continue;
    const qsizetype each = next++;
    // The sizes must agree before indexing, or glyphs and characters would not line up; glyph 0
    // means the face lacks the character.
    const bool likeReference = glyphs.size() == ideographs.size() && glyphs[each] != 0 &&
                               DesignAdvance(glyphs[each]) == referenceUnits_;
    widths[index] = likeReference ? referenceWidth_ : CharacterWidth(characters[index]);
  }
}

std::shared_ptr<const forms::MemoShapedRun> QtMemoSurface::Shape(std::u16string_view text) {
  // The run copies the text, so the view need only last for this call. A space 4 wide puts tab
  // stops 32 apart.
  return std::make_shared<QtShapedRun>(
      QStringView(text.data(), static_cast<qsizetype>(text.size())), font_,
      CharacterWidth(U' ') * kTabStopInSpaces);
}

// Glyphs past the table's long metrics share its last advance.
quint16 QtMemoSurface::DesignAdvance(quint32 glyph) const {
  // With 3 long metrics, glyph 7 reads entry 2, at byte 8.
  const quint32 entry = std::min<quint32>(glyph, longMetrics_ - 1U);
  return qFromBigEndian<quint16>(advances_.constData() + qsizetype{entry} * 4);
}

forms::CharacterClass QtCharacterClasses::ClassOf(char32_t character) const {
  using forms::CharacterClass;
  if (QChar::isSpace(character)) return CharacterClass::Space;
  if (QChar::isMark(character)) return CharacterClass::Mark;
  // Connector punctuation such as the underscore counts as part of a word, so a_1 is Word
  // throughout, while a hyphen is Other.
  if (QChar::isLetterOrNumber(character) ||
      QChar::category(character) == QChar::Punctuation_Connector) {
    return CharacterClass::Word;
  }
  return CharacterClass::Other;
}

}  // namespace yanzhou::ui
