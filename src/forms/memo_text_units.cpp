/*
 * Finds where the units of the memo's text begin and moves spans by them. UnitStart gives the
 * start of the unit around a position, NextStart and PreviousStart step between starts, and
 * Enclosing, Move and MoveEndpoint are built from these three. Incoming positions are clamped to
 * the text before a line is looked up. No reading place is kept here: the caller owns the span and
 * passes it in for each move.
 */
#include "forms/memo_text_units.h"

#include <algorithm>

namespace yanzhou::forms {
namespace {

bool IsLineUnit(MemoTextUnit unit) {
  return unit == MemoTextUnit::Line || unit == MemoTextUnit::Format ||
         unit == MemoTextUnit::Paragraph;
}

// True between the two halves of a surrogate pair, where no character may start. A low half
// without a high half before it counts as a character of its own.
bool IsTrailingHalf(const std::u16string& text, MemoPosition position) {
  const auto at = static_cast<std::size_t>(position);
  return position > 0 && at < text.size() && text[at] >= 0xDC00 && text[at] <= 0xDFFF &&
         text[at - 1] >= 0xD800 && text[at - 1] <= 0xDBFF;
}

}  // namespace

// Page divides by pageLines_, so it is held at 1 or more. The document and the words are kept by
// reference and must outlive this object.
MemoTextUnits::MemoTextUnits(const MemoDocument& document, const MemoWords& words,
                             MemoPosition pageLines)
    : document_(document), words_(words), pageLines_(std::max<MemoPosition>(pageLines, 1)) {}

MemoPosition MemoTextUnits::Clamp(MemoPosition position) const {
  return std::clamp<MemoPosition>(position, 0, document_.Size());
}

MemoTextSpan MemoTextUnits::Enclosing(MemoPosition position, MemoTextUnit unit) const {
  const MemoPosition start = UnitStart(Clamp(position), unit);
  return {start, NextStart(start, unit)};
}

// A word starts where the step back from it and the step on again come back to it: a line's
// start, its break, and the start of each run after the spaces.
MemoPosition MemoTextUnits::UnitStart(MemoPosition position, MemoTextUnit unit) const {
  if (IsLineUnit(unit)) return document_.LineStart(document_.LineOf(position));
  switch (unit) {
    case MemoTextUnit::Character:
      return IsTrailingHalf(document_.Text(), position) ? position - 1 : position;
    case MemoTextUnit::Word: {
      if (position >= document_.Size()) return document_.Size();
      const MemoPosition line = document_.LineOf(position);
      if (position == document_.LineStart(line) || position == document_.LineEnd(line)) {
        return position;
      }
      // In "ab  cd", position 5 steps back to 4 and on to 6, so its word starts at 4; position 4
      // steps back to 0 and on to 4, so it is a start itself.
      const MemoPosition before = words_.PreviousWordStart(position);
      return words_.NextWordStart(before) == position ? position : before;
    }
    case MemoTextUnit::Page:
      return document_.LineStart(Page(document_.LineOf(position)) * pageLines_);
    default:
      return 0;
  }
}

MemoPosition MemoTextUnits::NextStart(MemoPosition position, MemoTextUnit unit) const {
  const MemoPosition size = document_.Size();
  if (position >= size) return size;
  position = Clamp(position);
  const MemoPosition line = document_.LineOf(position);
  const auto lineStartOrEnd = [&](MemoPosition next) {
    return next < document_.LineCount() ? document_.LineStart(next) : size;
  };
  if (IsLineUnit(unit)) return lineStartOrEnd(line + 1);
  switch (unit) {
    case MemoTextUnit::Character:
      return document_.NextCharacter(position);
    case MemoTextUnit::Word:
      return words_.NextWordStart(position);
    case MemoTextUnit::Page:
      return lineStartOrEnd((Page(line) + 1) * pageLines_);
    default:
      return size;
  }
}

MemoPosition MemoTextUnits::PreviousStart(MemoPosition position, MemoTextUnit unit) const {
  if (position <= 0) return 0;
  position = Clamp(position);
  const MemoPosition line = document_.LineOf(position);
  switch (unit) {
    case MemoTextUnit::Character:
      return document_.PreviousCharacter(position);
    case MemoTextUnit::Word:
      return words_.PreviousWordStart(position);
    case MemoTextUnit::Document:
      return 0;
    default:
      break;
  }
  // Only line units and pages get here. From inside a unit, its own start is already the previous
  // one.
  const MemoPosition start = UnitStart(position, unit);
  if (start < position) return start;
  // At a line's or a page's start: the one before it.
  const MemoPosition earlierLine =
      unit == MemoTextUnit::Page ? (Page(line) - 1) * pageLines_ : line - 1;
  return document_.LineStart(std::max<MemoPosition>(earlierLine, 0));
}

int MemoTextUnits::Move(MemoTextSpan& span, MemoTextUnit unit, int count) const {
  const MemoPosition size = document_.Size();
  const bool empty = span.start == span.end;
  MemoPosition at = empty ? Clamp(span.start) : UnitStart(Clamp(span.start), unit);
  int moved = 0;
  while (moved < count && at < size) {
    const MemoPosition next = NextStart(at, unit);
    // In "ab cd", the span {0, 2} moved by 5 words stops after one, at {3, 5}.
    if (!empty && next >= size) break;  // no unit begins at the text's end
    at = next;
    ++moved;
  }
  while (moved > count && at > 0) {
    at = PreviousStart(at, unit);
    --moved;
  }
  if (empty) {
    // When nothing moved, a span that is not empty stays as it was and is not widened to its unit.
    span = {at, at};
  } else if (moved != 0) {
    span = {at, NextStart(at, unit)};
  }
  return moved;
}

// Unlike Move, this does not go to the unit's start first, and the text's end counts as a
// boundary. In "ab cd", the start of {0, 3} moved by 2 words goes to 3, then 5, and takes the end
// along to {5, 5}.
int MemoTextUnits::MoveEndpoint(MemoTextSpan& span, bool start, MemoTextUnit unit,
                                int count) const {
  MemoPosition at = Clamp(start ? span.start : span.end);
  int moved = 0;
  while (moved < count && at < document_.Size()) {
    at = NextStart(at, unit);
    ++moved;
  }
  while (moved > count && at > 0) {
    at = PreviousStart(at, unit);
    --moved;
  }
  if (start) {
    span.start = at;
    span.end = std::max(span.end, at);
  } else {
    span.end = at;
    span.start = std::min(span.start, at);
  }
  return moved;
}

}  // namespace yanzhou::forms
