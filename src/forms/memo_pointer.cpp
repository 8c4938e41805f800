// The memo under the pointer: clicks place the caret or take a word or a line, a drag selects,
// and while the pointer rests outside the text area the view scrolls after it.
#include <algorithm>
#include <cmath>

#include "forms/memo_editor.h"

namespace yanzhou::forms {

void MemoEditor::Press(MemoPoint point, MemoClick click, bool extend) {
  pointer_ = point;
  const MemoPoint inside = Inside(point);
  pressedOnSelection_ = click == MemoClick::Single && !extend && OnSelectedText(inside);
  if (pressedOnSelection_) return;
  dragging_ = true;
  switch (click) {
    case MemoClick::Single: {
      unit_ = DragUnit::Character;
      const MemoPosition at = PositionAt(inside);
      PlaceCaret(at, extend ? anchor_ : at);
      return;
    }
    case MemoClick::Double:
      unit_ = DragUnit::Word;
      break;
    case MemoClick::Triple:
      unit_ = DragUnit::Line;
      break;
  }
  pressed_ = UnitUnder(inside, unit_);
  PlaceCaret(pressed_.end, pressed_.start);
}

void MemoEditor::Release() {
  dragging_ = false;
  if (!pressedOnSelection_) return;
  pressedOnSelection_ = false;
  const MemoPosition at = PositionAt(Inside(pointer_));
  PlaceCaret(at, at);
}

void MemoEditor::DragTo(MemoPoint point) {
  if (!dragging_) return;
  pointer_ = point;
  ExtendTo(Inside(point));
}

// The further outside the pointer is, the faster the view goes: as many lines down, and as
// many units sideways, as the pointer is past the edge.
bool MemoEditor::AutoScroll() {
  if (!dragging_ || !PointerOutside()) return false;
  MemoPosition lines = 0;
  const double lineHeight = layout_.LineHeight();
  if (pointer_.y < 0) lines = -static_cast<MemoPosition>(std::ceil(-pointer_.y / lineHeight));
  if (pointer_.y > height_) {
    lines = static_cast<MemoPosition>(std::ceil((pointer_.y - height_) / lineHeight));
  }
  double sideways = 0;
  if (pointer_.x < 0) sideways = std::floor(pointer_.x);
  if (pointer_.x > width_) sideways = std::ceil(pointer_.x - width_);
  ScrollTo(topLine_ + lines, scrollX_ + sideways);
  ExtendTo(Inside(pointer_));
  return true;
}

bool MemoEditor::PointerOutside() const {
  return pointer_.x < 0 || pointer_.x > width_ || pointer_.y < 0 || pointer_.y > height_;
}

// The nearest point of the text area: a drag outside it selects up to its edge, and the timer
// scrolls further.
MemoPoint MemoEditor::Inside(MemoPoint point) const {
  const double bottom = std::max(0.0, std::nextafter(height_, 0.0));
  return {std::clamp(point.x, 0.0, width_), std::clamp(point.y, 0.0, bottom)};
}

// The word under the pointer, or its line with the line's break.
MemoRange MemoEditor::UnitUnder(MemoPoint point, DragUnit unit) {
  const MemoPosition line = LineAt(point.y);
  const MemoPosition start = document_.LineStart(line);
  if (unit == DragUnit::Line) {
    const bool last = line + 1 == document_.LineCount();
    return {start, last ? document_.Size() : document_.LineStart(line + 1)};
  }
  if (unit == DragUnit::Word) {
    const std::size_t over = layout_.ClusterOver(document_.LineText(line), point.x + scrollX_);
    return words_.WordAt(start + static_cast<MemoPosition>(over),
                         conventions_.doubleClickTakesSpacesAfter);
  }
  const MemoPosition at = PositionAt(point);
  return {at, at};
}

// Whether the point is over a selected character; beyond the end of a line's text it is not.
bool MemoEditor::OnSelectedText(MemoPoint point) {
  if (!HasSelection()) return false;
  const MemoPosition line = LineAt(point.y);
  const std::u16string_view text = document_.LineText(line);
  const double x = point.x + scrollX_;
  if (x >= layout_.LineWidth(text)) return false;
  const MemoPosition at =
      document_.LineStart(line) + static_cast<MemoPosition>(layout_.ClusterOver(text, x));
  return SelectionStart() <= at && at < SelectionEnd();
}

// After a double or a triple click, a drag takes whole words or lines: the one first taken
// stays selected, and the selection grows from it to the word or line under the pointer.
void MemoEditor::ExtendTo(MemoPoint point) {
  if (unit_ == DragUnit::Character) {
    SetCaret(PositionAt(point), anchor_);
    return;
  }
  const MemoRange under = UnitUnder(point, unit_);
  if (under.start < pressed_.start) {
    SetCaret(under.start, pressed_.end);
  } else if (under.end > pressed_.end) {
    SetCaret(under.end, pressed_.start);
  } else {
    SetCaret(pressed_.end, pressed_.start);
  }
}

}  // namespace yanzhou::forms
