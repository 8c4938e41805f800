#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "forms/memo_measure.h"

namespace yanzhou::ui {

// The memo's font as the memo editor measures it, in device pixels: GDI measures on a memory
// context of its own, which holds the font for as long as the surface lives. The editor keeps
// every width it is given, so each character is measured once.
class GdiMemoSurface final : public forms::MemoSurface {
 public:
  GdiMemoSurface();
  GdiMemoSurface(const GdiMemoSurface&) = delete;
  GdiMemoSurface& operator=(const GdiMemoSurface&) = delete;
  ~GdiMemoSurface() override;

  // The memo's font, owned by whoever gave it; null for the system's.
  void SetFont(HFONT font);
  HFONT Font() const { return font_; }
  // Where it measures and lays out, in the memo's font; the memo draws its picture here too.
  HDC Context() const { return context_; }
  HGDIOBJ FontToDraw() const;
  double LineHeight() const override { return lineHeight_; }
  int PixelLineHeight() const { return lineHeight_; }
  double CharacterWidth(char32_t character) override;
  // The characters of the basic plane in runs, each run in one call to GDI: a pasted text of
  // thousands of distinct Chinese characters is measured in a handful of calls.
  void MeasureCharacters(std::span<const char32_t> characters, std::span<double> widths) override;
  // A GdiShapedRun in the memo's font.
  std::shared_ptr<const forms::MemoShapedRun> Shape(std::u16string_view text) override;

 private:
  HDC context_;
  HGDIOBJ previousFont_;
  HFONT font_ = nullptr;
  int lineHeight_ = 1;
};

// Character classes from the system's character type tables (GetStringTypeW), sorted as the
// memo editor sorts them on every desktop.
class WindowsCharacterClasses final : public forms::MemoCharacterClasses {
 public:
  forms::CharacterClass ClassOf(char32_t character) const override;

 private:
  // The basic plane's classes, asked of the system in one go the first time one is needed: a
  // paste of thousands of distinct characters then costs no call per character.
  mutable std::vector<std::uint8_t> basicPlane_;
};

}  // namespace yanzhou::ui
