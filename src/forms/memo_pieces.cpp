// Where positions of a line stand and which of them is under an x: the line's pieces, each
// either shaped as a whole by the surface or made of characters standing side by side.
#include <algorithm>

#include "forms/memo_layout.h"
#include "platform/text.h"

namespace yanzhou::forms {
namespace {

// A piece ends near each multiple of this many units, so that where pieces end depends on the
// text around that place alone: an edit far away moves no piece, and the pieces of a line never
// need to be found by walking it from its start.
constexpr std::size_t kPieceLength = 512;
// How far past such a multiple a space is looked for, so that a word is not cut in two.
constexpr std::size_t kBreakSearch = 128;
// The shaped pieces kept: every line of a tall box in view, the caret's and those moved over.
constexpr std::size_t kKeptRuns = 96;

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
  for (Piece piece = PieceFrom(line, 0, 0);; piece = After(line, piece)) {
    const bool last = piece.end >= line.size();
    if (x >= piece.left + piece.width && !last) continue;
    if (const auto run = RunOf(line, piece)) {
      const std::size_t at = piece.start + run->CharacterOver(x - piece.left);
      return at < line.size() || line.empty() ? at : PreviousCluster(line, line.size());
    }
    double left = piece.left;
    std::size_t at = piece.start;
    while (at < line.size()) {
      const MemoCluster cluster = ClusterAt(line, at, left);
      if (x < left + cluster.width || at + cluster.length == line.size()) break;
      left += cluster.width;
      at += cluster.length;
    }
    return at;
  }
}

double MemoLayout::XAt(std::u16string_view line, std::size_t at) {
  at = std::min(at, line.size());
  Piece piece = PieceFrom(line, 0, 0);
  while (piece.end < line.size() && piece.end <= at) piece = After(line, piece);
  if (const auto run = RunOf(line, piece)) return piece.left + run->XAt(at - piece.start);
  return PlainX(line, piece.start, piece.left, at);
}

std::size_t MemoLayout::BoundaryNear(std::u16string_view line, double x) {
  for (Piece piece = PieceFrom(line, 0, 0);; piece = After(line, piece)) {
    const bool last = piece.end >= line.size();
    if (x >= piece.left + piece.width && !last) continue;
    if (const auto run = RunOf(line, piece)) {
      return piece.start + run->BoundaryNear(x - piece.left);
    }
    double left = piece.left;
    std::size_t at = piece.start;
    while (at < line.size()) {
      const MemoCluster cluster = ClusterAt(line, at, left);
      if (x < left + cluster.width / 2) break;
      left += cluster.width;
      at += cluster.length;
    }
    return at;
  }
}

double MemoLayout::LineWidth(std::u16string_view line) {
  return PlainX(line, 0, 0, line.size());
}

// A shaped piece in view is taken whole: the surface draws it in one go.
MemoLineInView MemoLayout::InView(std::u16string_view line, double from, double to) {
  MemoLineInView view;
  Piece piece = PieceFrom(line, 0, 0);
  while (piece.end < line.size() && piece.left + piece.width <= from) piece = After(line, piece);
  double x = piece.left;
  std::size_t at = piece.start;
  auto run = RunOf(line, piece);
  if (!run) {
    while (at < line.size()) {
      const MemoCluster cluster = ClusterAt(line, at, x);
      if (x + cluster.width > from) break;
      x += cluster.width;
      at += cluster.length;
    }
  }
  view.left = x;
  while (at < line.size() && x < to) {
    if (at == piece.end) {
      piece = PieceFrom(line, at, x);
      run = RunOf(line, piece);
    }
    if (run) {
      view.clusters.push_back({at, piece.end - at, piece.width, true});
      view.shaped.push_back({at, piece.end - at, run});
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

// After the first space past the next multiple, or failing one, at the first cluster boundary.
std::size_t MemoLayout::PieceEnd(std::u16string_view line, std::size_t start) {
  const std::size_t nominal = (start / kPieceLength + 1) * kPieceLength;
  if (nominal >= line.size()) return line.size();
  const std::size_t searchEnd = std::min(line.size(), nominal + kBreakSearch);
  for (std::size_t at = nominal; at < searchEnd; ++at) {
    if (ClassOf(line[at]) == CharacterClass::Space && IsBoundary(line, at + 1)) return at + 1;
  }
  std::size_t at = nominal;
  while (!IsBoundary(line, at)) ++at;
  return at;
}

MemoLayout::Piece MemoLayout::PieceFrom(std::u16string_view line, std::size_t start, double left) {
  Piece piece{start, PieceEnd(line, start), left, 0, false};
  double x = left;
  std::size_t at = start;
  while (at < piece.end) {
    std::size_t length = 0;
    const char32_t first = CodePointAt(line, at, &length);
    const MemoCluster cluster = ClusterAt(line, at, x);
    piece.shaped = piece.shaped || cluster.length > length || IsComplex(first);
    x += cluster.width;
    at += cluster.length;
  }
  piece.end = at;
  piece.width = x - left;
  return piece;
}

MemoLayout::Piece MemoLayout::After(std::u16string_view line, const Piece& piece) {
  return PieceFrom(line, piece.end, piece.left + piece.width);
}

std::shared_ptr<const MemoShapedRun> MemoLayout::RunOf(std::u16string_view line,
                                                       const Piece& piece) {
  if (!piece.shaped) return nullptr;
  const std::u16string_view text = line.substr(piece.start, piece.end - piece.start);
  const auto kept = std::find_if(runs_.begin(), runs_.end(),
                                 [&](const KeptRun& each) { return each.text == text; });
  if (kept != runs_.end()) {
    std::rotate(runs_.begin(), kept, kept + 1);
    return runs_.front().run;
  }
  runs_.insert(runs_.begin(), {std::u16string(text), surface_.Shape(text)});
  if (runs_.size() > kKeptRuns) runs_.pop_back();
  return runs_.front().run;
}

}  // namespace yanzhou::forms
