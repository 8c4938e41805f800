// Where positions of a line stand and which of them is under an x: the line's pieces, each
// either shaped as a whole by the surface or made of characters standing side by side.
#include <algorithm>

#include "forms/memo_layout.h"
#include "platform/text.h"

namespace yanzhou::forms {
namespace {

// A stretch of a line ends near each multiple of this many units, so that where pieces end
// depends on the text around that place alone: an edit far away moves no piece, and the pieces
// of a line never need to be found by walking it from its start.
constexpr std::size_t kPieceLength = 512;
// How far past such a multiple a space is looked for, so that a word is not cut in two.
constexpr std::size_t kBreakSearch = 128;
// In text that mixes Chinese with shaped scripts a stretch ends sooner, before a Chinese letter
// found within this many units of each multiple of it: a piece is placed by the shaped widths
// of the pieces before it in its stretch, and these must not be hundreds of units of pieces
// out of view.
constexpr std::size_t kDividerSearch = 64;
// The shaped pieces kept: those of every line of a tall box in view, the caret's and those
// moved over.
constexpr std::size_t kKeptRuns = 1024;

// Chinese, Japanese and Korean letters stand left to right in a left-to-right line whatever
// stands around them, so no right-to-left run reaches over one; and shapers set them side by
// side, neither joined nor kerned, so they look the same placed one by one. A shaped piece ends
// before one and the next begins after it: a line that mixes Chinese with Arabic is shaped word
// by word, not in stretches of hundreds of units the box cannot show. Digits and punctuation
// are not among them: they belong to the right-to-left run beside them.
bool IsIdeographOrSyllable(char32_t c) {
  return (c >= 0x3041 && c <= 0x3096) || (c >= 0x30A1 && c <= 0x30FA) ||
         (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0x20000 && c <= 0x3FFFF);
}

// Embeddings, overrides and isolates reach over any letter: a stretch holding one is shaped
// whole.
bool HasExplicitDirection(std::u16string_view text) {
  return std::any_of(text.begin(), text.end(), [](char16_t unit) {
    return (unit >= 0x202A && unit <= 0x202E) || (unit >= 0x2066 && unit <= 0x2069);
  });
}

}  // namespace

bool MemoLayout::IsComplex(char32_t c) {
  return (c >= 0x0590 && c <= 0x08FF) ||    // Hebrew, Arabic, Syriac, Thaana, N'Ko and on
         (c >= 0x0900 && c <= 0x0DFF) ||    // the scripts of India and Sri Lanka
         (c >= 0x0E00 && c <= 0x0FFF) ||    // Thai, Lao, Tibetan
         (c >= 0x1000 && c <= 0x109F) ||    // Myanmar
         (c >= 0x1780 && c <= 0x18AF) ||    // Khmer, Mongolian
         (c >= 0x200C && c <= 0x200F) ||    // joiners and direction marks
         (c >= 0x202A && c <= 0x202E) ||    // embeddings and overrides
         (c >= 0x2066 && c <= 0x2069) ||    // isolates
         (c >= 0xFB1D && c <= 0xFDFF) ||    // Hebrew and Arabic presentation forms
         (c >= 0xFE70 && c <= 0xFEFE) ||    // Arabic presentation forms
         (c >= 0x10800 && c <= 0x10FFF) ||  // right-to-left scripts of old
         (c >= 0x1E800 && c <= 0x1EFFF);
}

std::size_t MemoLayout::ClusterOver(std::u16string_view line, double x) {
  const Piece piece = PieceOver(line, x);
  if (piece.run) {
    const std::size_t at = piece.start + piece.run->CharacterOver(x - piece.left);
    return at < line.size() || line.empty() ? at : PreviousCluster(line, line.size());
  }
  double left = piece.left;
  std::size_t at = piece.start;
  while (at < piece.end) {
    const MemoCluster cluster = ClusterAt(line, at, left);
    if (x < left + cluster.width || at + cluster.length >= piece.end) break;
    left += cluster.width;
    at += cluster.length;
  }
  return at;
}

double MemoLayout::XAt(std::u16string_view line, std::size_t at) {
  at = std::min(at, line.size());
  const Piece piece = PieceHolding(line, at);
  if (piece.run) return piece.left + piece.run->XAt(at - piece.start);
  return PlainX(line, piece.start, piece.left, at);
}

std::size_t MemoLayout::BoundaryNear(std::u16string_view line, double x) {
  const Piece piece = PieceOver(line, x);
  if (piece.run) return piece.start + piece.run->BoundaryNear(x - piece.left);
  double left = piece.left;
  std::size_t at = piece.start;
  while (at < piece.end) {
    const MemoCluster cluster = ClusterAt(line, at, left);
    if (x < left + cluster.width / 2) break;
    left += cluster.width;
    at += cluster.length;
  }
  return at;
}

double MemoLayout::LineWidth(std::u16string_view line) {
  return PlainX(line, 0, 0, line.size());
}

// A shaped piece in view is taken whole: the surface draws it in one go. Where a stretch ends,
// its last cluster reaches to where the next stretch starts.
MemoLineInView MemoLayout::InView(std::u16string_view line, double from, double to) {
  MemoLineInView view;
  Stretch stretch = StretchOver(line, from);
  Piece piece = FirstPiece(line, stretch);
  while (piece.end < stretch.end && piece.left + piece.width <= from) {
    piece = NextPiece(line, stretch, piece);
  }
  double x = piece.left;
  std::size_t at = piece.start;
  if (!piece.run) {
    while (at < piece.end) {
      const MemoCluster cluster = ClusterAt(line, at, x);
      if (x + cluster.width > from) break;
      x += cluster.width;
      at += cluster.length;
    }
  }
  view.left = x;
  while (at < line.size() && x < to) {
    if (at == stretch.end) {
      const double next = stretch.left + stretch.room;
      (view.clusters.empty() ? view.left : view.clusters.back().width) += next - x;
      x = next;
      stretch = StretchFrom(line, at, x);
      piece = FirstPiece(line, stretch);
    } else if (at == piece.end) {
      piece = NextPiece(line, stretch, piece);
    }
    if (piece.run) {
      view.clusters.push_back({at, piece.end - at, piece.width, true});
      view.shaped.push_back({at, piece.end - at, piece.run});
      x += piece.width;
      at = piece.end;
      continue;
    }
    const MemoCluster cluster = ClusterAt(line, at, x);
    view.clusters.push_back(cluster);
    x += cluster.width;
    at += cluster.length;
  }
  view.end = at;
  return view;
}

double MemoLayout::PlainX(std::u16string_view line, std::size_t from, double x, std::size_t at) {
  for (std::size_t position = from; position < at && position < line.size();) {
    const MemoCluster cluster = ClusterAt(line, position, x);
    x += cluster.width;
    position += cluster.length;
  }
  return x;
}

bool MemoLayout::IsBoundary(std::u16string_view line, std::size_t at) {
  if (at == 0 || at >= line.size()) return true;
  if (platform::IsLowSurrogate(line[at]) && platform::IsHighSurrogate(line[at - 1])) return false;
  std::size_t length = 0;
  return ClassOf(CodePointAt(line, at, &length)) != CharacterClass::Mark;
}

// Before the first Chinese, Japanese or Korean letter after each multiple of the short
// length, where one is near; else after the first space past the next multiple of the long one,
// or failing one, at the first cluster boundary.
std::size_t MemoLayout::StretchEnd(std::u16string_view line, std::size_t start) {
  for (std::size_t mark = (start / kDividerSearch + 1) * kDividerSearch; mark < line.size();
       mark += kDividerSearch) {
    if (mark % kPieceLength == 0) return EndAfterSpaceNear(line, mark);
    const std::size_t searchEnd = std::min(line.size(), mark + kDividerSearch);
    for (std::size_t at = mark; at < searchEnd; ++at) {
      if (IsIdeographOrSyllable(line[at]) && IsBoundary(line, at)) return at;
    }
  }
  return line.size();
}

std::size_t MemoLayout::EndAfterSpaceNear(std::u16string_view line, std::size_t nominal) {
  const std::size_t searchEnd = std::min(line.size(), nominal + kBreakSearch);
  for (std::size_t at = nominal; at < searchEnd; ++at) {
    if (ClassOf(line[at]) == CharacterClass::Space && IsBoundary(line, at + 1)) return at + 1;
  }
  std::size_t at = nominal;
  while (!IsBoundary(line, at)) ++at;
  return at;
}

MemoLayout::Stretch MemoLayout::StretchFrom(std::u16string_view line, std::size_t start,
                                            double left) {
  Stretch stretch{start, StretchEnd(line, start), left, 0, false};
  double x = left;
  std::size_t at = start;
  while (at < stretch.end) {
    const MemoCluster cluster = ClusterAt(line, at, x);
    x += cluster.width;
    at += cluster.length;
  }
  stretch.end = at;
  stretch.room = x - left;
  stretch.whole = HasExplicitDirection(line.substr(start, at - start));
  return stretch;
}

MemoLayout::Stretch MemoLayout::StretchHolding(std::u16string_view line, std::size_t at) {
  Stretch stretch = StretchFrom(line, 0, 0);
  while (stretch.end < line.size() && stretch.end <= at) {
    stretch = StretchFrom(line, stretch.end, stretch.left + stretch.room);
  }
  return stretch;
}

MemoLayout::Stretch MemoLayout::StretchOver(std::u16string_view line, double x) {
  Stretch stretch = StretchFrom(line, 0, 0);
  while (stretch.end < line.size() && x >= stretch.left + stretch.room) {
    stretch = StretchFrom(line, stretch.end, stretch.left + stretch.room);
  }
  return stretch;
}

// Chinese, Japanese and Korean letters and tabs make pieces of plain characters; the clusters
// between them a piece that is shaped when one of them needs it. A shaped piece takes the room
// the shaper gives it, and the stretch's last piece what room the stretch has left, so that
// no stretch moves another.
MemoLayout::Piece MemoLayout::PieceAt(std::u16string_view line, const Stretch& stretch,
                                      std::size_t start, double left) {
  double x = left;
  std::size_t at = start;
  bool dividers = false;
  bool shaped = false;
  while (at < stretch.end) {
    std::size_t length = 0;
    const char32_t first = CodePointAt(line, at, &length);
    const MemoCluster cluster = ClusterAt(line, at, x);
    const bool single = cluster.length == length;
    const bool divides =
        !stretch.whole && single && (IsIdeographOrSyllable(first) || first == U'\t');
    if (at == start) dividers = divides;
    if (divides != dividers) break;
    shaped = shaped || !single || IsComplex(first);
    x += cluster.width;
    at += cluster.length;
  }
  Piece piece{start, at, left, x - left, nullptr};
  if (shaped) piece.run = RunOf(line.substr(start, at - start));
  if (piece.run) piece.width = piece.run->Width();
  if (piece.end == stretch.end) piece.width = stretch.left + stretch.room - left;
  return piece;
}

MemoLayout::Piece MemoLayout::FirstPiece(std::u16string_view line, const Stretch& stretch) {
  return PieceAt(line, stretch, stretch.start, stretch.left);
}

MemoLayout::Piece MemoLayout::NextPiece(std::u16string_view line, const Stretch& stretch,
                                        const Piece& piece) {
  return PieceAt(line, stretch, piece.end, piece.left + piece.width);
}

MemoLayout::Piece MemoLayout::PieceHolding(std::u16string_view line, std::size_t at) {
  const Stretch stretch = StretchHolding(line, at);
  Piece piece = FirstPiece(line, stretch);
  while (piece.end < stretch.end && piece.end <= at) piece = NextPiece(line, stretch, piece);
  return piece;
}

MemoLayout::Piece MemoLayout::PieceOver(std::u16string_view line, double x) {
  const Stretch stretch = StretchOver(line, x);
  Piece piece = FirstPiece(line, stretch);
  while (piece.end < stretch.end && x >= piece.left + piece.width) {
    piece = NextPiece(line, stretch, piece);
  }
  return piece;
}

std::shared_ptr<const MemoShapedRun> MemoLayout::RunOf(std::u16string_view piece) {
  std::u16string text(piece);
  if (const auto kept = keptRuns_.find(text); kept != keptRuns_.end()) {
    runs_.splice(runs_.begin(), runs_, kept->second);
    return runs_.front().run;
  }
  runs_.push_front({text, surface_.Shape(text)});
  keptRuns_.emplace(std::move(text), runs_.begin());
  if (runs_.size() > kKeptRuns) {
    keptRuns_.erase(runs_.back().text);
    runs_.pop_back();
  }
  return runs_.front().run;
}

}  // namespace yanzhou::forms
