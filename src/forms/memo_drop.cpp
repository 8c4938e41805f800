// Text dragged out of the memo and dropped into it.
#include "forms/memo_editor.h"

namespace yanzhou::forms {

void MemoEditor::SelectionDragStarted() {
  pressedOnSelection_ = false;
  dragging_ = false;
}

MemoDropAction MemoEditor::DropActionFor(const MemoDropOffer& offer) const {
  if (readOnly_) return MemoDropAction::None;
  if (offer.fromThisBox && !offer.copyKeyHeld && offer.moveAllowed) return MemoDropAction::Move;
  return offer.copyAllowed ? MemoDropAction::Copy : MemoDropAction::None;
}

void MemoEditor::ShowDropAt(MemoPoint point) {
  dropCaret_ = readOnly_ ? -1 : PositionAt(Inside(point));
}

// A move is one edit over the span from the dragged text to the drop point, the text between
// the two slid over, so that one undo takes the whole move back.
bool MemoEditor::Drop(MemoPoint point, std::u16string_view text, bool moveSelection) {
  HideDrop();
  if (readOnly_ || text.empty()) return false;
  const MemoPosition at = PositionAt(Inside(point));
  if (!moveSelection || !HasSelection()) {
    Edit(at, 0, text, MemoDocument::EditKind::Other);
    return true;
  }
  const MemoPosition start = SelectionStart();
  const MemoPosition end = SelectionEnd();
  if (at >= start && at <= end) return false;
  const std::u16string moved(document_.Slice(start, end));
  std::u16string span;
  if (at > end) {
    span.append(document_.Slice(end, at)).append(moved);
    Edit(start, at - start, span, MemoDocument::EditKind::Other);
  } else {
    span.append(moved).append(document_.Slice(at, start));
    Edit(at, end - at, span, MemoDocument::EditKind::Other);
    PlaceCaret(at + static_cast<MemoPosition>(moved.size()),
               at + static_cast<MemoPosition>(moved.size()));
  }
  return true;
}

}  // namespace yanzhou::forms
