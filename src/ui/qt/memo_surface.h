#pragma once

#include <QByteArray>
#include <QFont>
#include <QFontMetricsF>
#include <QRawFont>

#include "forms/memo_measure.h"

namespace yanzhou::ui {

// The memo's font as the memo editor measures it: the widths of single characters and the
// height of a line, in the widget's logical pixels.
class QtMemoSurface final : public forms::MemoSurface {
 public:
  explicit QtMemoSurface(const QFont& font) { SetFont(font); }

  void SetFont(const QFont& font);
  double LineHeight() const override { return lineHeight_; }
  double Ascent() const { return ascent_; }
  double CharacterWidth(char32_t character) override;
  // Chinese characters come from the face Chinese text falls back to in one go: a character
  // whose advance there equals that of 一 is as wide on the screen as 一.
  void MeasureCharacters(std::span<const char32_t> characters, std::span<double> widths) override;
  // A QtShapedRun in the memo's font.
  std::shared_ptr<const forms::MemoShapedRun> Shape(std::u16string_view text) override;

 private:
  quint16 DesignAdvance(quint32 glyph) const;

  QFont font_;
  QFontMetricsF metrics_{QFont()};
  double lineHeight_ = 1;
  double ascent_ = 0;
  QRawFont chinese_;
  QByteArray advances_;  // the face's horizontal metrics table
  quint16 longMetrics_ = 0;
  quint16 referenceUnits_ = 0;  // 0: widths come one by one from the font's metrics
  double referenceWidth_ = 0;
};

// Character classes from Qt's Unicode tables.
class QtCharacterClasses final : public forms::MemoCharacterClasses {
 public:
  forms::CharacterClass ClassOf(char32_t character) const override;
};

}  // namespace yanzhou::ui
