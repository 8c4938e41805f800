#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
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
  // A shaped stretch as a whole, which only the surface that shaped it can draw.
  bool shaped = false;
};

// A shaped stretch of a line in view and the surface's layout of it.
struct MemoShapedSpan {
  std::size_t position = 0;
  std::size_t length = 0;
  std::shared_ptr<const MemoShapedRun> run;
};

// What of a line reaches from one x to another: its clusters from the first that reaches past
// the one to the last that starts before the other.
struct MemoLineInView {
  double left = 0;  // where the first cluster starts
  std::vector<MemoCluster> clusters;
  std::vector<MemoShapedSpan> shaped;
  std::size_t end = 0;  // after the last of the clusters
};

// The code point that starts at `at`, and how many units it takes: a surrogate pair whole, a
// lone half as itself.
char32_t CodePointAt(std::u16string_view text, std::size_t at, std::size_t* length);

// Where characters stand in a line that never wraps, added up from the widths of single
// characters: each is measured once and then looked up, and so are the classes of characters.
// A line is taken in stretches, each placed where its characters' widths put it: about five
// hundred units ending after a space where one is near, or in text that mixes Chinese with
// shaped scripts, some sixty ending before a Chinese letter. A stretch is made of pieces: a
// run of joining or right-to-left script, or of letters with combining marks, between Chinese,
// Japanese or Korean letters is laid out by the surface's shaper as a whole and takes the width
// it is given; the rest have their characters side by side. A stretch's last piece ends where
// the next stretch starts. So placing a character anywhere in a line of any length shapes the
// pieces of one stretch at most, and the front end lays out and draws only what is visible.
// Positions count from the line's start.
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
  // By the widths of single characters, shaped pieces or not: a whole text's lines are added
  // up after every edit, and none of them is shaped for it.
  double LineWidth(std::u16string_view line);
  MemoLineInView InView(std::u16string_view line, double from, double to);
  // Whether a piece holding this character, or a character with marks, goes to the shaper.
  static bool IsComplex(char32_t character);

  // Measures the characters of a text that have no width yet in one go, so that a pasted text
  // of thousands of distinct characters is not measured one character at a time.
  void Prepare(std::u16string_view text);
  // Forgets every width and every shaped piece, as after a change of font.
  void Forget();

 private:
  // About five hundred units of a line, placed by its characters' widths alone.
  struct Stretch {
    std::size_t start = 0;
    std::size_t end = 0;
    double left = 0;     // from the line's start
    double room = 0;     // its characters' widths added up
    bool whole = false;  // one piece: it holds explicit directions
  };
  // A run of a stretch, laid out by the shaper as a whole or made of plain characters.
  struct Piece {
    std::size_t start = 0;
    std::size_t end = 0;
    double left = 0;  // from the line's start
    double width = 0;
    std::shared_ptr<const MemoShapedRun> run;  // null: plain characters
  };
  struct KeptRun {
    std::u16string text;
    std::shared_ptr<const MemoShapedRun> run;
  };

  double Width(char32_t character);
  double PlainX(std::u16string_view line, std::size_t from, double x, std::size_t at);
  bool IsBoundary(std::u16string_view line, std::size_t at);
  std::size_t StretchEnd(std::u16string_view line, std::size_t start);
  std::size_t EndAfterSpaceNear(std::u16string_view line, std::size_t nominal);
  Stretch StretchFrom(std::u16string_view line, std::size_t start, double left);
  // The stretch that holds position `at`, the one `x` falls in: the line's last past its end.
  Stretch StretchHolding(std::u16string_view line, std::size_t at);
  Stretch StretchOver(std::u16string_view line, double x);
  Piece PieceAt(std::u16string_view line, const Stretch& stretch, std::size_t start, double left);
  Piece FirstPiece(std::u16string_view line, const Stretch& stretch);
  Piece NextPiece(std::u16string_view line, const Stretch& stretch, const Piece& piece);
  Piece PieceHolding(std::u16string_view line, std::size_t at);
  Piece PieceOver(std::u16string_view line, double x);
  // The surface's layout of a piece's text, null when the surface has no shaper.
  std::shared_ptr<const MemoShapedRun> RunOf(std::u16string_view piece);

  MemoSurface& surface_;
  const MemoCharacterClasses& classes_;
  double tabStop_ = 0;               // 0: not measured yet
  std::vector<double> basicWidths_;  // the basic plane's, < 0: not measured
  std::unordered_map<char32_t, double> otherWidths_;
  std::vector<std::uint8_t> basicClasses_;  // a CharacterClass, or kUnknownClass
  std::unordered_map<char32_t, CharacterClass> otherClasses_;
  std::list<KeptRun> runs_;  // the last shaped, the latest first
  std::unordered_map<std::u16string, std::list<KeptRun>::iterator> keptRuns_;
};

}  // namespace yanzhou::forms
