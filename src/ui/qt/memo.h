#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QString>
#include <memory>

#include "forms/memo_document.h"
#include "ui/qt/memo_glyphs.h"

class QMenu;

namespace yanzhou::ui {

using forms::MemoDocument;

// Where a key moves the memo's caret.
enum class MemoMove {
  NextCharacter,
  PreviousCharacter,
  NextWord,
  PreviousWord,
  StartOfLine,
  EndOfLine,
  NextLine,
  PreviousLine,
  NextPage,
  PreviousPage,
  StartOfText,
  EndOfText,
};

// A multi-line text box that never wraps: each line is as long as its text, and the view
// follows the caret sideways. Only the part of a line that is on the screen is laid out and
// drawn, so a line of 100000 Chinese characters costs no more to show, blink a caret in or
// edit than a line of eighty; the box offers what a plain text edit offers the window (the
// whole text, read-only, a change signal, typing, input methods, selection, the clipboard,
// undo, the context menu, Tab leaving the box when asked to).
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
  bool isEmpty() const { return document_.IsEmpty(); }

  bool isReadOnly() const { return readOnly_; }
  void setReadOnly(bool readOnly);
  // Whether Tab and Shift+Tab move the focus on instead of typing a tab.
  bool tabChangesFocus() const { return tabChangesFocus_; }
  void setTabChangesFocus(bool changesFocus) { tabChangesFocus_ = changesFocus; }

  qsizetype CaretPosition() const { return caret_; }
  QString SelectedText() const;
  // Selects [anchor, caret) or (caret, anchor], the caret at `caret`.
  void Select(qsizetype anchor, qsizetype caret);
  // The caret's rectangle in the viewport's coordinates.
  QRect cursorRect() const;
  // The menu the box shows on a right click: undo, redo, cut, copy, paste, delete, select all.
  QMenu* createStandardContextMenu();
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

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

 private:
  // Text and caret.
  QStringView Text() const { return QStringView(document_.Text()); }
  QStringView LineText(qsizetype line) const;
  qsizetype SelectionStart() const { return std::min(caret_, anchor_); }
  qsizetype SelectionEnd() const { return std::max(caret_, anchor_); }
  bool HasSelection() const { return caret_ != anchor_; }
  void Edit(qsizetype from, qsizetype length, const QString& text, MemoDocument::EditKind kind);
  void Type(const QString& text);
  void DeleteSelection();
  void PlaceCaret(qsizetype caret, qsizetype anchor, bool keepGoal = false);
  qsizetype Moved(qsizetype from, MemoMove move) const;
  qsizetype NextCharacter(qsizetype position) const;
  qsizetype PreviousCharacter(qsizetype position) const;
  qsizetype WordEnd(qsizetype position) const;
  qsizetype WordStart(qsizetype position) const;

  // Geometry: lines stand kMargin below the top, the text kMargin right of the left edge,
  // scrolled by whole lines downwards and by pixels sideways.
  qreal XInLine(qsizetype position) const;
  qsizetype PositionInLine(qsizetype line, qreal x) const;
  qsizetype PositionAt(QPointF point) const;
  QRectF CharacterRect(qsizetype position) const;
  int VisibleLines() const;
  void TextChanged();
  void UpdateScrollRanges();
  void EnsureCaretVisible();
  void RestartBlink();
  void PaintLine(QPainter& painter, qsizetype line, QRectF clip);

  // Input.
  bool Command(QKeyEvent* event);
  bool Movement(QKeyEvent* event);
  bool Editing(QKeyEvent* event);
  bool IsOwnKey(QKeyEvent* event) const;

  MemoDocument document_;
  mutable std::unique_ptr<MemoGlyphs> glyphs_;  // widths are measured when first needed
  qreal widestLine_ = 0;
  qsizetype caret_ = 0;
  qsizetype anchor_ = 0;
  qreal goalX_ = 0;  // where vertical moves aim, kept across short lines
  QString preedit_;  // text an input method is composing at the caret
  qsizetype preeditCursor_ = 0;
  bool readOnly_ = false;
  bool tabChangesFocus_ = false;
  bool caretShown_ = false;
  bool selecting_ = false;
  QBasicTimer blink_;
};

}  // namespace yanzhou::ui
