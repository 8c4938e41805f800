#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QElapsedTimer>
#include <QString>
#include <functional>
#include <optional>

#include "forms/memo_editor.h"
#include "forms/memo_text_units.h"
#include "ui/qt/memo_surface.h"

class QMenu;
class QPainter;

namespace yanzhou::ui {

using forms::MemoDocument;

// A multi-line text box that never wraps: each line is as long as its text, and the view
// follows the caret sideways. The memo editor of the form layer holds the text, the caret and
// every move and edit; this widget turns Qt's events into its calls, draws the part of the
// text it says is visible, and keeps the clipboard, the input methods and the caret's blink.
// A line of 100000 Chinese characters costs no more to show, blink a caret in or edit than a
// line of eighty; the box offers what a plain text edit offers the window (the whole text,
// read-only, a change signal, typing, input methods, selection, the clipboard, undo, the
// context menu, Tab leaving the box when asked to, dragging text out and dropping it in).
class Memo : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit Memo(QWidget* parent = nullptr);
  ~Memo() override;

  // The whole text with '\n' between lines.
  QString toPlainText() const { return Text().toString(); }
  // Replaces the text, forgets the edit history and puts the caret at the start.
  void setPlainText(const QString& text);
  void clear() { setPlainText({}); }
  bool isEmpty() const { return editor_.Document().IsEmpty(); }

  bool isReadOnly() const { return editor_.IsReadOnly(); }
  void setReadOnly(bool readOnly);
  // Whether Tab and Shift+Tab move the focus on instead of typing a tab.
  bool tabChangesFocus() const { return tabChangesFocus_; }
  void setTabChangesFocus(bool changesFocus) { tabChangesFocus_ = changesFocus; }

  qsizetype CaretPosition() const { return editor_.Caret(); }
  QString SelectedText() const;
  // Selects [anchor, caret) or (caret, anchor], the caret at `caret`.
  void Select(qsizetype anchor, qsizetype caret);
  // The caret's rectangle in the viewport's coordinates.
  QRect cursorRect() const;
  // The menu the box shows on a right click: undo, redo, cut, copy, paste, delete, select all.
  QMenu* createStandardContextMenu();
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

  // What a screen reader reads and does through the memo's accessibility interface. Offsets
  // count UTF-16 code units, as everywhere in the box.
  qsizetype Length() const { return editor_.Document().Size(); }
  QString TextIn(qsizetype from, qsizetype to) const;
  // The units screen readers read the text in.
  forms::MemoTextUnits TextUnits() const;
  qsizetype SelectionStart() const { return editor_.SelectionStart(); }
  qsizetype SelectionEnd() const { return editor_.SelectionEnd(); }
  // The character's rectangle on the screen, as wide as the character.
  QRect CharacterRectOnScreen(qsizetype position) const;
  qsizetype PositionAtScreenPoint(QPoint point) const;
  // Replaces [from, to) by `text` as an edit of the user's: one undo step, the change signal;
  // refused while the box is read-only.
  void ReplaceRange(qsizetype from, qsizetype to, const QString& text);
  void ScrollToShow(qsizetype position);

 public slots:
  void undo();
  void redo();
  void cut();
  void copy();
  void paste();
  void selectAll();

 signals:
  // Every change of the text: typed, pasted, deleted, undone, or set as a whole.
  void textChanged();

 protected:
  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void timerEvent(QTimerEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  QStringView Text() const { return QStringView(editor_.Document().Text()); }
  // Runs editor calls, then shows what they changed: the view, the caret, the signal.
  void Do(const std::function<void()>& calls);
  // Tells screen readers what the last calls changed.
  void NotifyAccessibility(bool textChanged, forms::MemoPosition caret, forms::MemoPosition anchor);
  void ShowView();
  void DeleteSelection();
  void RestartBlink();
  std::optional<forms::MemoCommand> CommandOf(const QKeyEvent* event) const;
  bool IsOwnKey(const QKeyEvent* event) const;
  void Carry(forms::MemoCommand command);
  void DragSelectionOut();
  bool TakesDrop(QDropEvent* event);

  // Geometry: the text area is the viewport less a margin on every side.
  QRect TextArea() const;
  forms::MemoPoint TextPoint(QPointF point) const;
  QRectF CharacterRect(qsizetype position) const;
  QRect CaretUpdateRect() const;
  void PaintLine(QPainter& painter, const forms::MemoVisibleLine& line);
  void PaintShaped(QPainter& painter, const forms::MemoVisibleLine& line,
                   const forms::MemoShapedSpan& span, QRectF room, qreal baseline) const;
  void PaintCaret(QPainter& painter) const;
  void PaintCaretAt(QPainter& painter, QRectF place) const;

  QtMemoSurface surface_;
  QtCharacterClasses classes_;
  mutable forms::MemoEditor editor_;  // positions are measured when first asked for
  QString preedit_;                   // text an input method is composing at the caret
  qsizetype preeditCursor_ = 0;
  bool tabChangesFocus_ = false;
  bool caretShown_ = false;
  bool showingView_ = false;  // the scroll bars are being set from the editor
  QBasicTimer blink_;
  QBasicTimer autoScroll_;
  QBasicTimer measureAhead_;  // a timer of 0 ms: it fires whenever the window is idle
  QElapsedTimer sinceDoubleClick_;
  QPointF doubleClickAt_;
  QPointF pressedAt_;  // where a press on the selection may start dragging it
};

// A text box's whole text as a Windows memo gives it: CR LF between lines, and after the last
// line only where the text itself ends with a line break.
QString MemoText(const Memo& memo);

}  // namespace yanzhou::ui
