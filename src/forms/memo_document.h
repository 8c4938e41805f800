#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace yanzhou::forms {

// A position in a memo's text, counted in UTF-16 code units. Signed, and as wide as the
// sizes of the toolkits that show the text, so that front ends mix the two freely.
using MemoPosition = long long;

// A text box's text as lines, with undo and redo. Lines are kept apart by one '\n' whatever
// break the text came with (CR LF, CR, LF, the Unicode line and paragraph separators), so the
// whole text always reads back in the memo's own shape. Every edit costs at most one pass over
// the text, however long its lines.
class MemoDocument {
 public:
  // Where the caret and the selection's other end stand after an edit, an undo or a redo.
  struct Selection {
    MemoPosition caret = 0;
    MemoPosition anchor = 0;
  };
  // Typing merges with the typing just before it into one undo step, and deleting character
  // by character with the deleting just before it in the same direction; other edits stand
  // alone.
  enum class EditKind { Other, Typing, DeletingBackward, DeletingForward };

  // The text's last change: where it was, the text it took out and the length of what it put
  // in (the text from `from` on). Screen readers are told of each change from it.
  struct Change {
    MemoPosition from = 0;
    std::u16string removed;
    MemoPosition inserted = 0;
  };

  MemoDocument();

  const std::u16string& Text() const { return text_; }
  MemoPosition Size() const { return static_cast<MemoPosition>(text_.size()); }
  bool IsEmpty() const { return text_.empty(); }
  MemoPosition LineCount() const { return static_cast<MemoPosition>(lineStarts_.size()); }
  MemoPosition LineStart(MemoPosition line) const {
    return lineStarts_[static_cast<std::size_t>(line)];
  }
  // Where the line's text ends: at its line break, or at the end of the text.
  MemoPosition LineEnd(MemoPosition line) const;
  MemoPosition LineOf(MemoPosition position) const;
  std::u16string_view LineText(MemoPosition line) const;
  std::u16string_view Slice(MemoPosition from, MemoPosition to) const;
  const Change& LastChange() const { return lastChange_; }

  // One character on or back: a surrogate pair counts as one; a line break is one.
  MemoPosition NextCharacter(MemoPosition position) const;
  MemoPosition PreviousCharacter(MemoPosition position) const;

  // Replaces the whole text and forgets the edit history.
  void SetText(std::u16string_view text);
  // Replaces [from, from + length) by `inserted`; returns where the caret goes (after the
  // inserted text).
  Selection Replace(MemoPosition from, MemoPosition length, std::u16string_view inserted,
                    EditKind kind);

  bool CanUndo() const { return done_ > 0; }
  bool CanRedo() const { return done_ < edits_.size(); }
  // Takes back the last step: the anchor at the start of the text that came back, the caret at
  // its end.
  Selection Undo();
  // Does the step again: the caret after the text it put in.
  Selection Redo();

  // Line breaks of any kind become the one '\n' between lines.
  static std::u16string WithMemoBreaks(std::u16string_view text);
  // The memo's '\n' between lines become CR LF, as Windows text boxes give their text.
  static std::u16string WithCrLf(std::u16string_view text);

 private:
  struct Edit {
    MemoPosition from;
    std::u16string removed;
    std::u16string inserted;
    EditKind kind;
  };

  static bool Continues(const Edit& last, const Edit& next);
  static void Merge(Edit& last, Edit&& next);
  void Apply(MemoPosition from, MemoPosition length, std::u16string_view inserted);
  void IndexLines();

  std::u16string text_;
  std::vector<MemoPosition> lineStarts_;
  std::vector<Edit> edits_;
  std::size_t done_ = 0;  // edits_[0, done_) are applied; the rest can be redone
  Change lastChange_;
};

}  // namespace yanzhou::forms
