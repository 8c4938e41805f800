// What of the memo is in view: the view's place in the text, where positions stand in it, and
// which clusters of which lines reach into it.
#include <algorithm>
#include <cmath>
#include <string>

#include "forms/memo_editor.h"

namespace yanzhou::forms {
namespace {

// The caret's width in the surface's units: room it needs at the end of the widest line.
constexpr double kCaretWidth = 1;

}  // namespace

void MemoEditor::SetViewSize(double width, double height) {
  width_ = std::max(0.0, width);
  height_ = std::max(0.0, height);
  ScrollTo(topLine_, scrollX_);
}

void MemoEditor::Remeasure() {
  layout_.Forget();
  measuredAhead_ = kFirstChineseUnit;
  knownX_ = {};
  Measure();
  goalX_ = XOf(caret_);
}

// A slice is about half a millisecond under Wine the first time, next to nothing after.
bool MemoEditor::MeasureAhead() {
  constexpr std::size_t kSlice = 512;
  if (measuredAhead_ > kLastChineseUnit) return false;
  std::u16string slice;
  while (measuredAhead_ <= kLastChineseUnit && slice.size() < kSlice) slice += measuredAhead_++;
  layout_.Prepare(slice);
  return measuredAhead_ <= kLastChineseUnit;
}

// The widest line sets how far the view scrolls sideways. Every character of a new text is
// measured in one go first.
void MemoEditor::Measure() {
  layout_.Prepare(document_.Text());
  widestLine_ = 0;
  for (MemoPosition line = 0; line < document_.LineCount(); ++line) {
    widestLine_ = std::max(widestLine_, layout_.LineWidth(document_.LineText(line)));
  }
  ScrollTo(topLine_, scrollX_);
}

MemoPosition MemoEditor::PageLines() const {
  const double lineHeight = layout_.LineHeight();
  return std::max<MemoPosition>(1, static_cast<MemoPosition>(height_ / lineHeight));
}

MemoPosition MemoEditor::LastTopLine() const {
  return std::max<MemoPosition>(0, document_.LineCount() - PageLines());
}

double MemoEditor::LastScrollX() const {
  return std::max(0.0, std::ceil(widestLine_) + kCaretWidth - width_);
}

void MemoEditor::ScrollTo(MemoPosition topLine, double scrollX) {
  topLine_ = std::clamp<MemoPosition>(topLine, 0, LastTopLine());
  scrollX_ = std::clamp(scrollX, 0.0, LastScrollX());
}

// Sideways the view jumps by a quarter of its width at a time, so that typing at the end of a
// long line does not move the whole view with every character.
void MemoEditor::EnsureCaretVisible() {
  const MemoPosition line = document_.LineOf(caret_);
  MemoPosition top = topLine_;
  if (line < top) top = line;
  if (line >= top + PageLines()) top = line - PageLines() + 1;

  double scrollX = scrollX_;
  const double x = std::floor(XOf(caret_));
  if (x < scrollX) scrollX = std::max(0.0, x - std::floor(width_ / 4));
  if (x + kCaretWidth > scrollX + width_) scrollX = x + kCaretWidth - std::floor(width_ * 3 / 4);
  ScrollTo(top, scrollX);
}

double MemoEditor::XOf(MemoPosition position) {
  if (knownX_.position == position && knownX_.revision == revision_) return knownX_.x;
  const MemoPosition line = document_.LineOf(position);
  const MemoPosition start = document_.LineStart(line);
  const double x =
      layout_.XAt(document_.LineText(line), static_cast<std::size_t>(position - start));
  knownX_ = {position, revision_, x};
  return x;
}

MemoPosition MemoEditor::OnLine(MemoPosition line, double x) {
  return document_.LineStart(line) +
         static_cast<MemoPosition>(layout_.BoundaryNear(document_.LineText(line), x));
}

MemoPoint MemoEditor::PointOf(MemoPosition position) {
  const MemoPosition line = document_.LineOf(position);
  return {XOf(position) - scrollX_, static_cast<double>(line - topLine_) * layout_.LineHeight()};
}

MemoSpan MemoEditor::SpanOf(MemoPosition from, MemoPosition to) {
  const MemoPoint start = PointOf(from);
  to = std::min(to, document_.LineEnd(document_.LineOf(from)));
  const double end = to > from ? PointOf(to).x : start.x;
  return {std::min(start.x, end), std::max(start.x, end), start.y};
}

MemoPosition MemoEditor::LineAt(double y) const {
  const auto row = static_cast<MemoPosition>(std::floor(y / layout_.LineHeight()));
  return std::clamp<MemoPosition>(topLine_ + row, 0, document_.LineCount() - 1);
}

MemoPosition MemoEditor::PositionAt(MemoPoint point) {
  return OnLine(LineAt(point.y), point.x + scrollX_);
}

// Only the clusters between the rectangle's edges are laid out; those of a long line before
// them are only added up, and only the pieces in view are shaped.
std::vector<MemoVisibleLine> MemoEditor::VisibleLinesIn(MemoPoint topLeft, MemoPoint bottomRight) {
  std::vector<MemoVisibleLine> visible;
  const double lineHeight = layout_.LineHeight();
  const double right = std::min(bottomRight.x, width_) + scrollX_;
  for (MemoPosition line = LineAt(std::max(0.0, topLeft.y)); line < document_.LineCount(); ++line) {
    const double top = static_cast<double>(line - topLine_) * lineHeight;
    if (top >= std::min(bottomRight.y, height_)) break;
    MemoLineInView inView = layout_.InView(document_.LineText(line), topLeft.x + scrollX_, right);
    visible.push_back({line, document_.LineStart(line), top, inView.left - scrollX_,
                       std::move(inView.clusters), std::move(inView.shaped), inView.end});
  }
  return visible;
}

}  // namespace yanzhou::forms
