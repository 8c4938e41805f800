#pragma once

#include <windows.h>

#include <string_view>
#include <unordered_map>
#include <vector>

namespace yanzhou::ui {

// The widths of characters in a memo's font, each measured once with GDI and then looked up,
// so that placing a character anywhere in a line of any length needs no layout of the line:
// the memo measures, places and draws only what is visible.
class MemoGlyphs {
 public:
  explicit MemoGlyphs(HFONT font);
  MemoGlyphs(const MemoGlyphs&) = delete;
  MemoGlyphs& operator=(const MemoGlyphs&) = delete;
  ~MemoGlyphs();

  int LineHeight() const { return lineHeight_; }
  int Ascent() const { return ascent_; }
  int AverageWidth() const { return averageWidth_; }

  // The width of the character that starts at `at` of `line`, standing at `x` from the line's
  // start (a tab reaches to the next tab stop). A surrogate pair's width is its high half's;
  // its low half has none.
  int WidthAt(std::u16string_view line, std::size_t at, int x);
  // Measures the characters of a text that have no width yet in one go, so that a text of
  // thousands of distinct characters is not measured one character at a time.
  void Prepare(std::u16string_view text);

 private:
  int Unit(char16_t unit);
  int Pair(char16_t high, char16_t low);

  HDC context_;
  HGDIOBJ previousFont_;
  int lineHeight_ = 0;
  int ascent_ = 0;
  int averageWidth_ = 0;
  int tabStop_ = 0;
  std::vector<int> basic_;  // the widths of the basic plane's code units; < 0: not measured
  std::unordered_map<char32_t, int> supplementary_;
};

}  // namespace yanzhou::ui
