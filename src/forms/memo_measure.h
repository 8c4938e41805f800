#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>

namespace yanzhou::forms {

// What a character counts as where the memo steps over characters and words. One rule for
// every desktop: the front end only says which class its toolkit's character tables give.
enum class CharacterClass {
  Space,  // white space and separators, the ideographic space included
  Word,   // letters (Chinese characters among them), digits, and joining punctuation like '_'
  Mark,   // combining marks: they go with the character before them
  Other,  // punctuation and symbols
};

// The front end's character tables, handed to the memo.
class MemoCharacterClasses {
 public:
  virtual ~MemoCharacterClasses() = default;
  virtual CharacterClass ClassOf(char32_t character) const = 0;
};

// A stretch of a line laid out by the platform's shaper as a whole: letters joined, marks
// stacked, right-to-left text in the order it is read. Positions count from the stretch's
// start and x from its left edge; a position is a caret's place between two code units.
class MemoShapedRun {
 public:
  virtual ~MemoShapedRun() = default;
  // Where a caret before position `at` stands; `at` may be the stretch's length.
  virtual double XAt(std::size_t at) const = 0;
  // How far the stretch reaches, trailing spaces included.
  virtual double Width() const = 0;
  // The caret's place nearest to `x`.
  virtual std::size_t BoundaryNear(double x) const = 0;
  // The start of the character drawn over `x`.
  virtual std::size_t CharacterOver(double x) const = 0;
};

// The front end's measure of the memo's font, in the units its box is drawn in.
class MemoSurface {
 public:
  virtual ~MemoSurface() = default;
  virtual double LineHeight() const = 0;
  virtual double CharacterWidth(char32_t character) = 0;
  // The widths of many characters at once: a surface that measures a run of characters faster
  // than one at a time says so here.
  virtual void MeasureCharacters(std::span<const char32_t> characters, std::span<double> widths) {
    for (std::size_t index = 0; index < characters.size(); ++index) {
      widths[index] = CharacterWidth(characters[index]);
    }
  }
  // Lays out a stretch of a line that its characters' widths alone cannot place (joining or
  // right-to-left scripts, stacked marks); null where the surface has no shaper, and the
  // characters then stand side by side.
  virtual std::shared_ptr<const MemoShapedRun> Shape(std::u16string_view /*text*/) {
    return nullptr;
  }
};

}  // namespace yanzhou::forms
