#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "forms/memo_measure.h"

namespace yanzhou::forms {

// One character as the memo places it: a code unit, a surrogate pair, and the combining marks
// that follow either. Its position counts from its line's start.
struct MemoCluster {
  std::size_t position = 0;
  std::size_t length = 0;
  double width = 0;
};

// The code point that starts at `at`, and how many units it takes: a surrogate pair whole, a
// lone half as itself.
char32_t CodePointAt(std::u16string_view text, std::size_t at, std::size_t* length);

// Where characters stand in a line that never wraps, added up from the widths of single
// characters: each is measured once and then looked up, and so are the classes of characters.
// Placing a character anywhere in a line of any length needs no shaping of the line, so the
// front end lays out and draws only what is visible. Positions count from the line's start.
class MemoLayout {
 public:
  MemoLayout(MemoSurface& surface, const MemoCharacterClasses& classes);

  double LineHeight() const { return surface_.LineHeight(); }
  CharacterClass ClassOf(char32_t character);
  // The class of the cluster at `at`: its first character's; a mark that begins a line counts
  // as part of a word.
  CharacterClass ClusterClass(std::u16string_view line, std::size_t at);

  // The cluster at `at` when it stands at `x` (a tab reaches to the next tab stop).
  MemoCluster ClusterAt(std::u16string_view line, std::size_t at, double x);
  std::size_t NextCluster(std::u16string_view line, std::size_t at);
  std::size_t PreviousCluster(std::u16string_view line, std::size_t at);

  // The x of position `at` from the line's start.
  double XAt(std::u16string_view line, std::size_t at);
  // The cluster boundary nearest to `x`.
  std::size_t BoundaryNear(std::u16string_view line, double x);
  // The start of the cluster drawn over `x`; the last cluster's past the line's end.
  std::size_t ClusterOver(std::u16string_view line, double x);
  double LineWidth(std::u16string_view line);

  // Measures the characters of a text that have no width yet in one go, so that a pasted text
  // of thousands of distinct characters is not measured one character at a time.
  void Prepare(std::u16string_view text);
  // Forgets every width, as after a change of font.
  void Forget();

 private:
  double Width(char32_t character);

  MemoSurface& surface_;
  const MemoCharacterClasses& classes_;
  double tabStop_ = 0;               // 0: not measured yet
  std::vector<double> basicWidths_;  // the basic plane's, < 0: not measured
  std::unordered_map<char32_t, double> otherWidths_;
  std::vector<std::uint8_t> basicClasses_;  // a CharacterClass, or kUnknownClass
  std::unordered_map<char32_t, CharacterClass> otherClasses_;
};

}  // namespace yanzhou::forms
