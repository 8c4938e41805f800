// The memo as a screen reader sees it: Qt's accessibility interfaces over the memo editor.
#include "ui/qt/memo_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <mutex>

#include "ui/qt/memo.h"

namespace yanzhou::ui {
namespace {

// Adapts a memo to Qt's accessibility classes, keeping no text, caret or selection of its own:
// calls are forwarded to the widget, so answers reflect its present state. Selection changes end
// in `Select` and edits in `ReplaceRange`, while the queries for text at, before and after an
// offset meet in `UnitText`. Qt obtains the adapter from `MemoFactory`, which must first be
// registered through `InstallMemoAccessibility`. Qt counts in int and the memo in qsizetype, hence
// the narrowing here.
int ToInt(qsizetype value) {
  return static_cast<int>(value);
}

class MemoAccessible final : public QAccessibleWidget,
                             public QAccessibleTextInterface,
                             public QAccessibleEditableTextInterface {
 public:
  // The role stays the same for a read-only box; `state()` tells the two apart.
  explicit MemoAccessible(Memo* memo) : QAccessibleWidget(memo, QAccessible::EditableText) {}

  // Each interface is a separate base at its own address, and the caller casts the void pointer
  // straight back to the type it asked for. The static_cast makes that address right; a plain
  // `this` would not.
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface) {
      return static_cast<QAccessibleEditableTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
  }

  // A leaf: the viewport and the hidden scroll bars are the box's insides, not its parts.
  int childCount() const override { return 0; }
  // Must agree with the child count of 0, as must the index of -1 below.
  QAccessibleInterface* child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    // The two flags are always opposites, so a switch of mode changes both, as
    // `NotifyReadOnlyChanged` reports.
    state.editable = !memo().isReadOnly();
    state.readOnly = memo().isReadOnly();
    state.multiLine = true;
    state.selectableText = true;
    state.focusable = true;
    return state;
  }

  QString text(QAccessible::Text kind) const override {
    // Only the value is the memo's text; the name, description and the rest come from the widget.
    if (kind == QAccessible::Value) return memo().toPlainText();
    return QAccessibleWidget::text(kind);
  }

  // The text interface.
  void selection(int index, int* start, int* end) const override {
    // The memo has one selection, index 0. Any other index, or an empty selection, yields 0 and 0,
    // so both outputs are always written.
    const bool selected = index == 0 && memo().SelectionStart() != memo().SelectionEnd();
    *start = selected ? ToInt(memo().SelectionStart()) : 0;
    *end = selected ? ToInt(memo().SelectionEnd()) : 0;
  }
  int selectionCount() const override {
    return memo().SelectionStart() != memo().SelectionEnd() ? 1 : 0;
  }
  // With room for just one selection, adding one replaces the present one.
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int index) override {
    // Collapses the selection onto the caret, which does not move.
    if (index == 0) memo().Select(memo().CaretPosition(), memo().CaretPosition());
  }
  void setSelection(int index, int start, int end) override {
    // `start` becomes the anchor and `end` the caret, so (0, 2, 7) leaves the caret at 7.
    if (index == 0) memo().Select(start, end);
  }
  int cursorPosition() const override { return ToInt(memo().CaretPosition()); }
  void setCursorPosition(int position) override { memo().Select(position, position); }
  // A negative `end` reads to the end of the text, by the rule of `TextIn`.
  QString text(int start, int end) const override { return memo().TextIn(start, end); }
  int characterCount() const override { return ToInt(memo().Length()); }
  QRect characterRect(int offset) const override { return memo().CharacterRectOnScreen(offset); }
  int offsetAtPoint(const QPoint& point) const override {
    return ToInt(memo().PositionAtScreenPoint(point));
  }
  // Only the start is brought into view; the end of the substring is ignored.
  void scrollToSubstring(int start, int) override { memo().ScrollToShow(start); }
  // Characters, words, lines and the whole text by the units every reader of the memo shares;
  // sentences as Qt finds them.
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                       int* end) const override {
    if (boundary == QAccessible::SentenceBoundary) {
      return QAccessibleTextInterface::textAtOffset(offset, boundary, start, end);
    }
    return UnitText(offset, boundary, 0, start, end);
  }
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                           int* end) const override {
    if (boundary == QAccessible::SentenceBoundary) {
      return QAccessibleTextInterface::textBeforeOffset(offset, boundary, start, end);
    }
    return UnitText(offset, boundary, -1, start, end);
  }
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                          int* end) const override {
    if (boundary == QAccessible::SentenceBoundary) {
      return QAccessibleTextInterface::textAfterOffset(offset, boundary, start, end);
    }
    return UnitText(offset, boundary, 1, start, end);
  }
  // Reports one run without attributes over the whole text, so a reader stepping from run to run
  // finishes in one step.
  QString attributes(int, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
    return {};
  }

  // The editable text interface: each call an edit of the user's, through the editor.
  void deleteText(int start, int end) override { memo().ReplaceRange(start, end, {}); }
  void insertText(int offset, const QString& text) override {
    // An insertion is the replacement of an empty range, as a deletion is a replacement by
    // nothing.
    memo().ReplaceRange(offset, offset, text);
  }
  void replaceText(int start, int end, const QString& text) override {
    memo().ReplaceRange(start, end, text);
  }

 private:
  // The cast holds because the constructor accepts nothing but a Memo.
  Memo& memo() const { return *static_cast<Memo*>(widget()); }

  // The unit at `offset`, or the one before or after it (`step` −1 or 1).
  QString UnitText(int offset, QAccessible::TextBoundaryType boundary, int step, int* start,
                   int* end) const {
    *start = *end = -1;
    if (offset == -2) offset = cursorPosition();  // the caret, as AT-SPI asks for it
    const qsizetype size = memo().Length();
    // An offset equal to the size is valid, as the caret may stand there. Refused offsets return
    // empty text and leave both outputs at -1, as does a missing neighbour below.
    if (offset < 0 || offset > size) return {};
    const forms::MemoTextUnit unit = UnitOf(boundary);
    const forms::MemoTextUnits units = memo().TextUnits();
    forms::MemoTextSpan span = units.Enclosing(offset, unit);
    if (step < 0) {
      if (span.start == 0) return {};
      // Finding the previous start is not enough: `Enclosing` turns it into a full span. With
      // units [0, 3) and [3, 5), offset 4 lies in the second; the step back finds start 0 and
      // returns [0, 3). A step forward from there finds end 5 at the size and returns nothing.
      span = units.Enclosing(units.PreviousStart(span.start, unit), unit);
    } else if (step > 0) {
      if (span.end >= size) return {};
      span = units.Enclosing(span.end, unit);
    }
    *start = ToInt(span.start);
    *end = ToInt(span.end);
    return memo().TextIn(span.start, span.end);
  }
  static forms::MemoTextUnit UnitOf(QAccessible::TextBoundaryType boundary) {
    switch (boundary) {
      case QAccessible::CharBoundary:
        return forms::MemoTextUnit::Character;
      case QAccessible::WordBoundary:
        return forms::MemoTextUnit::Word;
      case QAccessible::LineBoundary:
        return forms::MemoTextUnit::Line;
      case QAccessible::ParagraphBoundary:
        return forms::MemoTextUnit::Paragraph;
      // Sentences never get here, since the callers hand them to Qt first; a request without
      // boundaries gets the whole text.
      default:
        return forms::MemoTextUnit::Document;
    }
  }
};

QAccessibleInterface* MemoFactory(const QString& className, QObject* object) {
  // Qt asks with the object's class name and then those of its base classes, so a subclass of Memo
  // is served when Memo's turn comes. Null leaves the object to other factories.
  if (className != QLatin1String(Memo::staticMetaObject.className())) return nullptr;
  auto* memo = qobject_cast<Memo*>(object);
  return memo != nullptr ? new MemoAccessible(memo) : nullptr;
}

}  // namespace

void InstallMemoAccessibility() {
  static std::once_flag installed;
  // Repeated calls, even from several threads, register the factory once.
  std::call_once(installed, [] { QAccessible::installFactory(&MemoFactory); });
}

void NotifyReadOnlyChanged(Memo& memo) {
  if (!QAccessible::isActive()) return;
  QAccessible::State changed;
  // The state in this event marks which flags changed, not their new values, so both are set
  // whichever way the box switched. Readers fetch the values from `state()`, so the memo must have
  // switched before this is called.
  changed.readOnly = true;
  changed.editable = true;
  QAccessibleStateChangeEvent event(&memo, changed);
  QAccessible::updateAccessibility(&event);
}

}  // namespace yanzhou::ui
