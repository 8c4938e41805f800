// The memo's text, selection, moves and edits. The view is in memo_view.cpp, the pointer in
// memo_pointer.cpp.
#include "forms/memo_editor.h"

#include <algorithm>
#include <cstdlib>

namespace yanzhou::forms {

using EditKind = MemoDocument::EditKind;

MemoEditor::MemoEditor(MemoSurface& surface, const MemoCharacterClasses& classes,
                       MemoConventions conventions)
    : layout_(surface, classes), conventions_(conventions) {}

std::u16string_view MemoEditor::SelectedText() const {
  return document_.Slice(SelectionStart(), SelectionEnd());
}

void MemoEditor::SetText(std::u16string_view text) {
  document_.SetText(text);
  caret_ = anchor_ = 0;
  goalX_ = 0;
  topLine_ = 0;
  scrollX_ = 0;
  TextChanged();
}

void MemoEditor::Run(MemoCommand command) {
  switch (command.action) {
    case MemoAction::Move:
      MoveCaret(command.move, false);
      break;
    case MemoAction::Select:
      MoveCaret(command.move, true);
      break;
    case MemoAction::DeleteBackward:
      // One code point back, so that Backspace takes back one combining mark at a time.
      DeleteTowards(document_.PreviousCharacter(caret_), EditKind::DeletingBackward);
      break;
    case MemoAction::DeleteForward:
      DeleteTowards(NextCharacter(caret_), EditKind::DeletingForward);
      break;
    case MemoAction::DeleteWordBackward:
      DeleteTowards(words_.PreviousWordStart(caret_), EditKind::Other);
      break;
    case MemoAction::DeleteWordForward:
      DeleteTowards(words_.NextWordStart(caret_), EditKind::Other);
      break;
    case MemoAction::NewLine:
      Type(u"\n");
      break;
    case MemoAction::Undo:
      Undo();
      break;
    case MemoAction::Redo:
      Redo();
      break;
    case MemoAction::SelectAll:
      SelectAll();
      break;
    case MemoAction::Cut:
    case MemoAction::Copy:
    case MemoAction::Paste:
      break;  // the front end's, with its clipboard
  }
}

void MemoEditor::Type(std::u16string_view text) {
  Edit(SelectionStart(), SelectionEnd() - SelectionStart(), text, EditKind::Typing);
}

void MemoEditor::Paste(std::u16string_view text) {
  if (!text.empty()) {
    Edit(SelectionStart(), SelectionEnd() - SelectionStart(), text, EditKind::Other);
  }
}

void MemoEditor::Replace(MemoPosition from, MemoPosition length, std::u16string_view text,
                         EditKind kind) {
  from = std::clamp<MemoPosition>(from, 0, document_.Size());
  Edit(from, std::clamp<MemoPosition>(length, 0, document_.Size() - from), text, kind);
}

void MemoEditor::DeleteSelection() {
  Edit(SelectionStart(), SelectionEnd() - SelectionStart(), {}, EditKind::Other);
}

// The caret goes after the text that came back, with nothing selected, so that the next key
// adds to the text rather than replacing what was just brought back.
void MemoEditor::Undo() {
  if (readOnly_ || !document_.CanUndo()) return;
  const MemoDocument::Selection restored = document_.Undo();
  TextChanged();
  PlaceCaret(restored.caret, restored.caret);
}

void MemoEditor::Redo() {
  if (readOnly_ || !document_.CanRedo()) return;
  const MemoDocument::Selection redone = document_.Redo();
  TextChanged();
  PlaceCaret(redone.caret, redone.caret);
}

void MemoEditor::Select(MemoPosition anchor, MemoPosition caret) {
  const MemoPosition size = document_.Size();
  PlaceCaret(std::clamp<MemoPosition>(caret, 0, size), std::clamp<MemoPosition>(anchor, 0, size));
}

void MemoEditor::SelectAll() {
  PlaceCaret(document_.Size(), 0);
}

// Every edit goes through here: the text, then the caret after it.
void MemoEditor::Edit(MemoPosition from, MemoPosition length, std::u16string_view text,
                      EditKind kind) {
  if (readOnly_ || (length == 0 && text.empty())) return;
  const MemoDocument::Selection after = document_.Replace(from, length, text, kind);
  TextChanged();
  PlaceCaret(after.caret, after.anchor);
}

// Without a selection, a deleting key takes from the caret to where it points.
void MemoEditor::DeleteTowards(MemoPosition other, EditKind kind) {
  if (HasSelection()) {
    DeleteSelection();
  } else {
    Edit(std::min(caret_, other), std::abs(caret_ - other), {}, kind);
  }
}

void MemoEditor::TextChanged() {
  ++revision_;
  Measure();
}

void MemoEditor::MoveCaret(MemoMove move, bool extend) {
  MemoPosition target = caret_;
  if (!Target(move, extend, &target)) return;
  // Without Shift a selection collapses to the side the arrow points to.
  if (!extend && HasSelection() && move == MemoMove::NextCharacter) target = SelectionEnd();
  if (!extend && HasSelection() && move == MemoMove::PreviousCharacter) target = SelectionStart();
  const bool vertical = move == MemoMove::PreviousLine || move == MemoMove::NextLine ||
                        move == MemoMove::PreviousPage || move == MemoMove::NextPage;
  PlaceCaret(target, extend ? anchor_ : target, vertical);
}

// Where a move takes the caret; false where it has nowhere to go: Up on the first line and
// Down on the last stay where they are, unless they select and the desktop's boxes then
// select to the text's end.
bool MemoEditor::Target(MemoMove move, bool extend, MemoPosition* target) {
  const MemoPosition line = document_.LineOf(caret_);
  const MemoPosition last = document_.LineCount() - 1;
  const bool toTextEnds = extend && conventions_.selectPastFirstAndLastLine;
  switch (move) {
    case MemoMove::PreviousCharacter:
      *target = PreviousCharacter(caret_);
      return true;
    case MemoMove::NextCharacter:
      *target = NextCharacter(caret_);
      return true;
    case MemoMove::PreviousWord:
      *target = words_.PreviousWordStart(caret_);
      return true;
    case MemoMove::NextWord:
      *target = words_.NextWordStart(caret_);
      return true;
    case MemoMove::LineStart:
      *target = document_.LineStart(line);
      return true;
    case MemoMove::LineEnd:
      *target = document_.LineEnd(line);
      return true;
    case MemoMove::PreviousLine:
      if (line == 0 && !toTextEnds) return false;
      *target = line > 0 ? OnLine(line - 1, goalX_) : 0;
      return true;
    case MemoMove::NextLine:
      if (line == last && !toTextEnds) return false;
      *target = line < last ? OnLine(line + 1, goalX_) : document_.Size();
      return true;
    case MemoMove::PreviousPage:
      *target = PageTarget(-PageLines());
      return true;
    case MemoMove::NextPage:
      *target = PageTarget(PageLines());
      return true;
    case MemoMove::TextStart:
      *target = 0;
      return true;
    case MemoMove::TextEnd:
      *target = document_.Size();
      return true;
  }
  return false;
}

// The page keys scroll the view by a page and take the caret as many lines on, so that it
// stays where it stood in the box.
MemoPosition MemoEditor::PageTarget(MemoPosition lines) {
  const MemoPosition line = document_.LineOf(caret_);
  ScrollTo(topLine_ + lines, scrollX_);
  return OnLine(std::clamp<MemoPosition>(line + lines, 0, document_.LineCount() - 1), goalX_);
}

// One character on: a surrogate pair whole, with the combining marks that follow it, so that
// the caret never stands inside a character; a line break is one.
MemoPosition MemoEditor::NextCharacter(MemoPosition position) {
  const MemoPosition line = document_.LineOf(position);
  if (position >= document_.LineEnd(line)) return std::min(position + 1, document_.Size());
  const MemoPosition start = document_.LineStart(line);
  return start + static_cast<MemoPosition>(layout_.NextCluster(
                     document_.LineText(line), static_cast<std::size_t>(position - start)));
}

MemoPosition MemoEditor::PreviousCharacter(MemoPosition position) {
  const MemoPosition line = document_.LineOf(position);
  const MemoPosition start = document_.LineStart(line);
  if (position <= start) return std::max<MemoPosition>(position - 1, 0);
  return start + static_cast<MemoPosition>(layout_.PreviousCluster(
                     document_.LineText(line), static_cast<std::size_t>(position - start)));
}

void MemoEditor::SetCaret(MemoPosition caret, MemoPosition anchor, bool keepGoal) {
  caret_ = caret;
  anchor_ = anchor;
  if (!keepGoal) goalX_ = XOf(caret_);
}

void MemoEditor::PlaceCaret(MemoPosition caret, MemoPosition anchor, bool keepGoal) {
  SetCaret(caret, anchor, keepGoal);
  EnsureCaretVisible();
}

}  // namespace yanzhou::forms
