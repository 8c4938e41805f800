/*
 * Keeps a text together with its line starts and a list of edits for undo and redo. Replace, Undo
 * and Redo change the text through Apply, which rebuilds the line index, so that line lookups
 * match the text. done_ parts the applied edits from those that can be redone; a new Replace drops
 * the latter.
 */
#include "ui/qt/memo_document.h"

#include <algorithm>

namespace yanzhou::ui {

MemoDocument::MemoDocument() {
  IndexLines();
}

qsizetype MemoDocument::LineEnd(qsizetype line) const {
  const std::size_t next = static_cast<std::size_t>(line) + 1;
  return next < lineStarts_.size() ? lineStarts_[next] - 1 : text_.size();
}

qsizetype MemoDocument::LineOf(qsizetype position) const {
  const auto after = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), position);
  return static_cast<qsizetype>(after - lineStarts_.begin()) - 1;
}

void MemoDocument::SetText(const QString& text) {
  text_ = WithMemoBreaks(text);
  edits_.clear();
  done_ = 0;
  IndexLines();
}

MemoDocument::Selection MemoDocument::Replace(qsizetype from, qsizetype length,
                                              const QString& inserted, EditKind kind) {
  const QString shaped = WithMemoBreaks(inserted);
  // The removed text must be copied before Apply overwrites it.
  Edit edit{from, text_.mid(from, length), shaped, kind};
  edits_.erase(edits_.begin() + static_cast<std::ptrdiff_t>(done_), edits_.end());
  Edit* last = edits_.empty() ? nullptr : &edits_.back();
  // "b" typed at 5 joins an "a" typed at 4, since 4 + 1 == 5. A line break opens a new step, which
  // typing after it may join.
  const bool continuesTyping = kind == EditKind::Typing && last != nullptr &&
                               last->kind == EditKind::Typing && edit.removed.isEmpty() &&
                               last->from + last->inserted.size() == from &&
                               !shaped.contains(QLatin1Char('\n'));
  Apply(from, length, shaped);
  if (continuesTyping) {
    last->inserted += shaped;
  } else {
    edits_.push_back(std::move(edit));
    done_ = edits_.size();
  }
  const qsizetype caret = from + shaped.size();
  return {caret, caret};
}

MemoDocument::Selection MemoDocument::Undo() {
  if (!CanUndo()) return {};
  const Edit& edit = edits_[--done_];
  Apply(edit.from, edit.inserted.size(), edit.removed);
  // The restored text comes back selected, with the caret at its end.
  return {edit.from + edit.removed.size(), edit.from};
}

MemoDocument::Selection MemoDocument::Redo() {
  if (!CanRedo()) return {};
  const Edit& edit = edits_[done_++];
  Apply(edit.from, edit.removed.size(), edit.inserted);
  const qsizetype caret = edit.from + edit.inserted.size();
  return {caret, caret};
}

QString MemoDocument::WithMemoBreaks(const QString& text) {
  QString shaped = text;
  // Pairs go first; otherwise each CR LF would become two breaks.
  shaped.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  shaped.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  shaped.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  shaped.replace(QChar::LineSeparator, QLatin1Char('\n'));
  return shaped;
}

void MemoDocument::Apply(qsizetype from, qsizetype length, const QString& inserted) {
  text_.replace(from, length, inserted);
  IndexLines();
}

void MemoDocument::IndexLines() {
  lineStarts_.assign(1, 0);
  for (qsizetype at = text_.indexOf(QLatin1Char('\n')); at >= 0;
       at = text_.indexOf(QLatin1Char('\n'), at + 1)) {
    lineStarts_.push_back(at + 1);
  }
}

}  // namespace yanzhou::ui
