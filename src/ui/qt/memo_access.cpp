// The memo's side of its accessibility interface: ranges, places on the screen, edits asked
// for by a screen reader, and the events that tell it of every change.
#include <QAccessible>
#include <algorithm>
#include <utility>

#include "ui/qt/memo.h"
#include "ui/qt/qt_strings.h"

namespace yanzhou::ui {

// Answers a screen reader's questions about the memo and carries out what it asks for. Offsets are
// clamped or checked against the document, and places pass between the editor's text coordinates,
// the viewport and the screen through the text area's corner and its inverse, `TextPoint`. Edits
// and scrolling run inside `Do`, so the view follows them. Reports go the other way:
// `NotifyAccessibility` compares the caret and anchor it is handed with the editor's present ones.
QString Memo::TextIn(qsizetype from, qsizetype to) const {
  const qsizetype size = Length();
  from = std::clamp<qsizetype>(from, 0, size);
  // A negative `to` means the end of the text. `from` is clamped first because it is the lower
  // bound here: with 10 units, (7, 3) becomes the empty range at 7.
  to = std::clamp<qsizetype>(to < 0 ? size : to, from, size);
  return FromU16(editor_.Document().Slice(from, to));
}

forms::MemoTextUnits Memo::TextUnits() const {
  return forms::MemoTextUnits(editor_.Document(), editor_.Words(), editor_.PageLines());
}

QRect Memo::CharacterRectOnScreen(qsizetype position) const {
  const forms::MemoDocument& document = editor_.Document();
  // The position just past the last character is accepted, since the caret can stand there.
  if (position < 0 || position > document.Size()) return {};
  const forms::MemoSpan span = editor_.SpanOf(position, document.NextCharacter(position));
  const QPointF origin = TextArea().topLeft();
  const QRectF rect(origin.x() + span.left, origin.y() + span.top, span.right - span.left,
                    surface_.LineHeight());
  return QRect(viewport()->mapToGlobal(rect.topLeft().toPoint()), rect.size().toSize());
}

qsizetype Memo::PositionAtScreenPoint(QPoint point) const {
  return editor_.PositionAt(TextPoint(viewport()->mapFromGlobal(QPointF(point))));
}

void Memo::ReplaceRange(qsizetype from, qsizetype to, const QString& text) {
  // A reader may name the range backwards; (9, 4) becomes 5 units from 4, never a negative length.
  if (to < from) std::swap(from, to);
  Do([&] { editor_.Replace(from, to - from, ToU16(text), forms::MemoDocument::EditKind::Other); });
}

// Where the position is out of view, the view goes to it as the caret's moves bring it.
void Memo::ScrollToShow(qsizetype position) {
  const forms::MemoPoint at = editor_.PointOf(std::clamp<qsizetype>(position, 0, Length()));
  const QRect area = TextArea();
  const double lineHeight = surface_.LineHeight();
  if (at.x >= 0 && at.x < area.width() && at.y >= 0 && at.y + lineHeight <= area.height()) return;
  const auto line = static_cast<forms::MemoPosition>(editor_.Document().LineOf(position));
  // `at.x` is relative to the view, so the present scroll is added back. Unscrolled, with x = 900
  // in an area 400 wide, it asks for 800, leaving the position a quarter in from the left.
  Do([&] { editor_.ScrollTo(line, editor_.ScrollX() + at.x - area.width() / 4.0); });
}

void Memo::NotifyAccessibility(bool textChanged, forms::MemoPosition caret,
                               forms::MemoPosition anchor) {
  if (!QAccessible::isActive()) return;
  if (textChanged) {
    const forms::MemoDocument::Change& change = editor_.Document().LastChange();
    const QString removed = FromU16(change.removed);
    // The removed text survives only in the change record, but the inserted text is read from the
    // document, so this must run before another edit.
    const QString inserted = TextIn(change.from, change.from + change.inserted);
    const int from = static_cast<int>(change.from);
    if (!removed.isEmpty() && !inserted.isEmpty()) {
      QAccessibleTextUpdateEvent event(this, from, removed, inserted);
      QAccessible::updateAccessibility(&event);
    } else if (!removed.isEmpty()) {
      QAccessibleTextRemoveEvent event(this, from, removed);
      QAccessible::updateAccessibility(&event);
    } else if (!inserted.isEmpty()) {
      QAccessibleTextInsertEvent event(this, from, inserted);
      QAccessible::updateAccessibility(&event);
    }
  }
  if (editor_.Caret() != caret || editor_.Anchor() != anchor) {
    // `caret != anchor` tests the old selection: one that has just collapsed is reported too.
    if (editor_.HasSelection() || caret != anchor) {
      QAccessibleTextSelectionEvent event(this, static_cast<int>(editor_.SelectionStart()),
                                          static_cast<int>(editor_.SelectionEnd()));
      // The event takes the selection's end as the caret unless told otherwise, which is wrong for
      // a selection made backwards.
      event.setCursorPosition(static_cast<int>(editor_.Caret()));
      QAccessible::updateAccessibility(&event);
    }
    QAccessibleTextCursorEvent event(this, static_cast<int>(editor_.Caret()));
    QAccessible::updateAccessibility(&event);
  }
}

}  // namespace yanzhou::ui
