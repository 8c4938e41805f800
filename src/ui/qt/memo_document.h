#pragma once

#include <QString>
#include <vector>

namespace yanzhou::ui {

// A text box's text as lines, with undo and redo. Lines are kept apart by one '\n' whatever
// break the text came with (CR LF, CR, LF, the Unicode line and paragraph separators), so the
// whole text always reads back in the memo's own shape. Every edit costs at most one pass over
// the text, however long its lines.
class MemoDocument {
 public:
  // Where the caret and the selection's other end stand after an edit, an undo or a redo.
  struct Selection {
    qsizetype caret = 0;
    qsizetype anchor = 0;
  };
  // Typing merges with the typing just before it into one undo step; other edits stand alone.
  enum class EditKind { Other, Typing };

  MemoDocument();

  const QString& Text() const { return text_; }
  bool IsEmpty() const { return text_.isEmpty(); }
  qsizetype LineCount() const { return static_cast<qsizetype>(lineStarts_.size()); }
  qsizetype LineStart(qsizetype line) const { return lineStarts_[static_cast<std::size_t>(line)]; }
  // Where the line's text ends: at its line break, or at the end of the text.
  qsizetype LineEnd(qsizetype line) const;
  qsizetype LineOf(qsizetype position) const;

  // Replaces the whole text and forgets the edit history.
  void SetText(const QString& text);
  // Replaces [from, from + length) by `inserted`; returns where the caret goes (after the
  // inserted text).
  Selection Replace(qsizetype from, qsizetype length, const QString& inserted, EditKind kind);

  bool CanUndo() const { return done_ > 0; }
  bool CanRedo() const { return done_ < edits_.size(); }
  Selection Undo();
  Selection Redo();

  // Line breaks of any kind become the one '\n' between lines.
  static QString WithMemoBreaks(const QString& text);

 private:
  struct Edit {
    qsizetype from;
    QString removed;
    QString inserted;
    EditKind kind;
  };

  void Apply(qsizetype from, qsizetype length, const QString& inserted);
  void IndexLines();

  QString text_;
  std::vector<qsizetype> lineStarts_;
  std::vector<Edit> edits_;
  std::size_t done_ = 0;  // edits_[0, done_) are applied; the rest can be redone
};

}  // namespace yanzhou::ui
