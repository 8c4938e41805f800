// The memo's keyboard, mouse, input-method and context-menu handling.
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QScrollBar>
#include <algorithm>
#include <array>
#include <cstdlib>

#include "ui/qt/memo.h"

namespace yanzhou::ui {
namespace {

// Input methods are told about this much text on either side of the caret, not about a whole
// line that may be 100000 units long.
constexpr qsizetype kSurrounding = 256;

struct MoveKey {
  QKeySequence::StandardKey key;
  MemoMove move;
  bool select;
};

const std::array<MoveKey, 24> kMoveKeys{{
    {QKeySequence::MoveToNextChar, MemoMove::NextCharacter, false},
    {QKeySequence::MoveToPreviousChar, MemoMove::PreviousCharacter, false},
    {QKeySequence::MoveToNextWord, MemoMove::NextWord, false},
    {QKeySequence::MoveToPreviousWord, MemoMove::PreviousWord, false},
    {QKeySequence::MoveToStartOfLine, MemoMove::StartOfLine, false},
    {QKeySequence::MoveToEndOfLine, MemoMove::EndOfLine, false},
    {QKeySequence::MoveToNextLine, MemoMove::NextLine, false},
    {QKeySequence::MoveToPreviousLine, MemoMove::PreviousLine, false},
    {QKeySequence::MoveToNextPage, MemoMove::NextPage, false},
    {QKeySequence::MoveToPreviousPage, MemoMove::PreviousPage, false},
    {QKeySequence::MoveToStartOfDocument, MemoMove::StartOfText, false},
    {QKeySequence::MoveToEndOfDocument, MemoMove::EndOfText, false},
    {QKeySequence::SelectNextChar, MemoMove::NextCharacter, true},
    {QKeySequence::SelectPreviousChar, MemoMove::PreviousCharacter, true},
    {QKeySequence::SelectNextWord, MemoMove::NextWord, true},
    {QKeySequence::SelectPreviousWord, MemoMove::PreviousWord, true},
    {QKeySequence::SelectStartOfLine, MemoMove::StartOfLine, true},
    {QKeySequence::SelectEndOfLine, MemoMove::EndOfLine, true},
    {QKeySequence::SelectNextLine, MemoMove::NextLine, true},
    {QKeySequence::SelectPreviousLine, MemoMove::PreviousLine, true},
    {QKeySequence::SelectNextPage, MemoMove::NextPage, true},
    {QKeySequence::SelectPreviousPage, MemoMove::PreviousPage, true},
    {QKeySequence::SelectStartOfDocument, MemoMove::StartOfText, true},
    {QKeySequence::SelectEndOfDocument, MemoMove::EndOfText, true},
}};

// The editing keys other than moves and plain typing.
const std::array<QKeySequence::StandardKey, 11> kEditKeys{
    QKeySequence::Undo,
    QKeySequence::Redo,
    QKeySequence::Cut,
    QKeySequence::Copy,
    QKeySequence::Paste,
    QKeySequence::SelectAll,
    QKeySequence::Delete,
    QKeySequence::DeleteStartOfWord,
    QKeySequence::DeleteEndOfWord,
    QKeySequence::InsertParagraphSeparator,
    QKeySequence::InsertLineSeparator,
};

enum class CharacterKind { Space, Word, Other };

CharacterKind KindOf(QChar unit) {
  if (unit.isSpace()) return CharacterKind::Space;
  if (unit.isLetterOrNumber() || unit.isMark() || unit.isSurrogate() || unit == QLatin1Char('_'))
    return CharacterKind::Word;
  return CharacterKind::Other;
}

// The context menu's entries in the words of the toolkit's own text boxes, so that its
// translations apply to them.
QString MenuText(const char* text, QKeySequence::StandardKey key) {
  QString caption = QCoreApplication::translate("QWidgetTextControl", text);
  const QString shortcut = QKeySequence(key).toString(QKeySequence::NativeText);
  if (!shortcut.isEmpty()) caption += QLatin1Char('\t') + shortcut;
  return caption;
}

}  // namespace

qsizetype Memo::NextCharacter(qsizetype position) const {
  const QStringView text = Text();
  if (position >= text.size()) return text.size();
  const qsizetype line = document_.LineOf(position);
  if (position == document_.LineEnd(line)) return position + 1;
  const qsizetype start = document_.LineStart(line);
  return position + glyphs_->ClusterAt(LineText(line), position - start, 0).length;
}

// One character back: a surrogate pair as a whole, a combining mark on its own, so that
// Backspace takes back one mark at a time.
qsizetype Memo::PreviousCharacter(qsizetype position) const {
  return document_.PreviousCharacter(position);
}

qsizetype Memo::WordEnd(qsizetype position) const {
  const QStringView text = Text();
  const qsizetype end = document_.LineEnd(document_.LineOf(position));
  if (position >= end) return std::min(position + 1, text.size());
  const CharacterKind kind = KindOf(text[position]);
  while (position < end && KindOf(text[position]) == kind) ++position;
  while (position < end && KindOf(text[position]) == CharacterKind::Space) ++position;
  return position;
}

qsizetype Memo::WordStart(qsizetype position) const {
  const QStringView text = Text();
  const qsizetype start = document_.LineStart(document_.LineOf(position));
  if (position <= start) return std::max<qsizetype>(position - 1, 0);
  while (position > start && KindOf(text[position - 1]) == CharacterKind::Space) --position;
  if (position == start) return position;
  const CharacterKind kind = KindOf(text[position - 1]);
  while (position > start && KindOf(text[position - 1]) == kind) --position;
  return position;
}

qsizetype Memo::Moved(qsizetype from, MemoMove move) const {
  const qsizetype line = document_.LineOf(from);
  const qsizetype last = document_.LineCount() - 1;
  const auto onLine = [this](qsizetype target) { return PositionInLine(target, goalX_); };
  switch (move) {
    case MemoMove::NextCharacter:
      return NextCharacter(from);
    case MemoMove::PreviousCharacter:
      return PreviousCharacter(from);
    case MemoMove::NextWord:
      return WordEnd(from);
    case MemoMove::PreviousWord:
      return WordStart(from);
    case MemoMove::StartOfLine:
      return document_.LineStart(line);
    case MemoMove::EndOfLine:
      return document_.LineEnd(line);
    case MemoMove::NextLine:
      return line < last ? onLine(line + 1) : Text().size();
    case MemoMove::PreviousLine:
      return line > 0 ? onLine(line - 1) : 0;
    case MemoMove::NextPage:
      return onLine(std::min(last, line + VisibleLines()));
    case MemoMove::PreviousPage:
      return onLine(std::max<qsizetype>(0, line - VisibleLines()));
    case MemoMove::StartOfText:
      return 0;
    case MemoMove::EndOfText:
      return Text().size();
  }
  return from;
}

bool Memo::Command(QKeyEvent* event) {
  const std::array<std::pair<QKeySequence::StandardKey, void (Memo::*)()>, 6> commands{{
      {QKeySequence::Undo, &Memo::undo},
      {QKeySequence::Redo, &Memo::redo},
      {QKeySequence::Cut, &Memo::cut},
      {QKeySequence::Copy, &Memo::copy},
      {QKeySequence::Paste, &Memo::paste},
      {QKeySequence::SelectAll, &Memo::selectAll},
  }};
  for (const auto& [key, command] : commands) {
    if (!event->matches(key)) continue;
    (this->*command)();
    return true;
  }
  return false;
}

bool Memo::Movement(QKeyEvent* event) {
  for (const MoveKey& each : kMoveKeys) {
    if (!event->matches(each.key)) continue;
    const MemoMove move = each.move;
    qsizetype target = Moved(caret_, move);
    // Without Shift a selection collapses to the side the arrow points to.
    if (!each.select && HasSelection() && move == MemoMove::NextCharacter) target = SelectionEnd();
    if (!each.select && HasSelection() && move == MemoMove::PreviousCharacter)
      target = SelectionStart();
    const bool vertical = move == MemoMove::NextLine || move == MemoMove::PreviousLine ||
                          move == MemoMove::NextPage || move == MemoMove::PreviousPage;
    PlaceCaret(target, each.select ? anchor_ : target, vertical);
    return true;
  }
  return false;
}

bool Memo::Editing(QKeyEvent* event) {
  if (readOnly_) return false;
  // Without a selection, the deleting keys take from the caret to where they point.
  const std::array<std::pair<bool, qsizetype (Memo::*)(qsizetype) const>, 4> deletions{{
      {event->key() == Qt::Key_Backspace && !(event->modifiers() & Qt::ControlModifier),
       &Memo::PreviousCharacter},
      {event->matches(QKeySequence::Delete), &Memo::NextCharacter},
      {event->matches(QKeySequence::DeleteStartOfWord), &Memo::WordStart},
      {event->matches(QKeySequence::DeleteEndOfWord), &Memo::WordEnd},
  }};
  for (const auto& [pressed, target] : deletions) {
    if (!pressed) continue;
    if (HasSelection()) {
      DeleteSelection();
    } else {
      const qsizetype other = (this->*target)(caret_);
      Edit(std::min(caret_, other), std::abs(caret_ - other), {}, MemoDocument::EditKind::Other);
    }
    return true;
  }
  if (event->matches(QKeySequence::InsertParagraphSeparator) ||
      event->matches(QKeySequence::InsertLineSeparator)) {
    Type(QStringLiteral("\n"));
    return true;
  }
  const QString text = event->text();
  const bool typed = !text.isEmpty() &&
                     (text.front().isPrint() || text.front() == QLatin1Char('\t')) &&
                     !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
  if (typed) Type(text);
  return typed;
}

// Keys the box acts on are its own, not shortcuts of the window.
bool Memo::IsOwnKey(QKeyEvent* event) const {
  const bool typing = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
                      !event->text().isEmpty() && event->text().front().isPrint();
  if (typing || event->key() == Qt::Key_Backspace) return true;
  const auto matches = [event](QKeySequence::StandardKey key) { return event->matches(key); };
  return std::any_of(kEditKeys.begin(), kEditKeys.end(), matches) ||
         std::any_of(kMoveKeys.begin(), kMoveKeys.end(),
                     [&](const MoveKey& each) { return matches(each.key); });
}

// Tab types a tab unless the box was told to pass the focus on; a read-only box always does.
bool Memo::focusNextPrevChild(bool next) {
  if (!tabChangesFocus_ && !readOnly_) return false;
  return QAbstractScrollArea::focusNextPrevChild(next);
}

void Memo::keyPressEvent(QKeyEvent* event) {
  if (Command(event) || Movement(event) || Editing(event)) {
    event->accept();
    return;
  }
  event->ignore();
}

// Composed text shows at the caret until the input method commits it; committing replaces the
// selection (or the range the method names) like typing.
void Memo::inputMethodEvent(QInputMethodEvent* event) {
  if (readOnly_) {
    event->ignore();
    return;
  }
  const QString& commit = event->commitString();
  const bool gettingInput =
      !commit.isEmpty() || event->preeditString() != preedit_ || event->replacementLength() > 0;
  if (gettingInput) {
    qsizetype from = SelectionStart();
    qsizetype length = SelectionEnd() - from;
    if (length == 0 && (event->replacementStart() != 0 || event->replacementLength() > 0)) {
      const qsizetype size = Text().size();
      from = std::clamp<qsizetype>(caret_ + event->replacementStart(), 0, size);
      length = std::clamp<qsizetype>(event->replacementLength(), 0, size - from);
    }
    Edit(from, length, commit, MemoDocument::EditKind::Typing);
  }
  preedit_ = event->preeditString();
  preeditCursor_ = preedit_.size();
  for (const QInputMethodEvent::Attribute& attribute : event->attributes()) {
    if (attribute.type == QInputMethodEvent::Cursor) {
      preeditCursor_ = std::clamp<qsizetype>(attribute.start, 0, preedit_.size());
    }
  }
  RestartBlink();
  viewport()->update();
  event->accept();
}

QVariant Memo::inputMethodQuery(Qt::InputMethodQuery query) const {
  const qsizetype line = document_.LineOf(caret_);
  const qsizetype from = std::max(document_.LineStart(line), caret_ - kSurrounding);
  const qsizetype to = std::min(document_.LineEnd(line), caret_ + kSurrounding);
  const QStringView text = Text();
  const qsizetype anchor = anchor_ >= from && anchor_ <= to ? anchor_ : caret_;
  switch (query) {
    case Qt::ImEnabled:
      return !readOnly_;
    case Qt::ImCursorRectangle:
      return cursorRect().translated(viewport()->pos());
    case Qt::ImAnchorRectangle:
      return CharacterRect(anchor_).toAlignedRect().translated(viewport()->pos());
    case Qt::ImFont:
      return font();
    case Qt::ImCursorPosition:
      return static_cast<int>(caret_ - from);
    case Qt::ImAnchorPosition:
      return static_cast<int>(anchor - from);
    case Qt::ImSurroundingText:
      return text.mid(from, to - from).toString();
    case Qt::ImTextBeforeCursor:
      return text.mid(from, caret_ - from).toString();
    case Qt::ImTextAfterCursor:
      return text.mid(caret_, to - caret_).toString();
    case Qt::ImCurrentSelection:
      return SelectedText();
    case Qt::ImAbsolutePosition:
      return static_cast<int>(caret_);
    case Qt::ImMaximumTextLength:
      return {};
    case Qt::ImHints:
      return static_cast<int>(inputMethodHints());
    default:
      return QAbstractScrollArea::inputMethodQuery(query);
  }
}

// A click ends a composition first, as the input method would on its own.
void Memo::mousePressEvent(QMouseEvent* event) {
  if (!preedit_.isEmpty()) QGuiApplication::inputMethod()->commit();
  const qsizetype at = PositionAt(event->position());
  if (event->button() == Qt::LeftButton) {
    selecting_ = true;
    PlaceCaret(at, event->modifiers() & Qt::ShiftModifier ? anchor_ : at);
  } else if (event->button() == Qt::MiddleButton && !readOnly_ &&
             QGuiApplication::clipboard()->supportsSelection()) {
    PlaceCaret(at, at);
    Type(QGuiApplication::clipboard()->text(QClipboard::Selection));
  }
  event->accept();
}

void Memo::mouseMoveEvent(QMouseEvent* event) {
  if (selecting_ && (event->buttons() & Qt::LeftButton)) {
    PlaceCaret(PositionAt(event->position()), anchor_);
  }
  event->accept();
}

void Memo::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) selecting_ = false;
  event->accept();
}

void Memo::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const qsizetype at = PositionAt(event->position());
  const QStringView text = Text();
  const qsizetype line = document_.LineOf(at);
  const qsizetype start = document_.LineStart(line);
  const qsizetype end = document_.LineEnd(line);
  if (at == end && at == start) return;
  const qsizetype inside = at < end ? at : at - 1;
  const CharacterKind kind = KindOf(text[inside]);
  qsizetype first = inside;
  qsizetype last = inside + 1;
  while (first > start && KindOf(text[first - 1]) == kind) --first;
  while (last < end && KindOf(text[last]) == kind) ++last;
  PlaceCaret(last, first);
  event->accept();
}

QMenu* Memo::createStandardContextMenu() {
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("memoContextMenu"));
  const bool editable = !readOnly_;
  const bool canPaste = editable && !QGuiApplication::clipboard()->text().isEmpty();
  menu->addAction(MenuText("&Undo", QKeySequence::Undo), this, &Memo::undo)
      ->setEnabled(editable && document_.CanUndo());
  menu->addAction(MenuText("&Redo", QKeySequence::Redo), this, &Memo::redo)
      ->setEnabled(editable && document_.CanRedo());
  menu->addSeparator();
  menu->addAction(MenuText("Cu&t", QKeySequence::Cut), this, &Memo::cut)
      ->setEnabled(editable && HasSelection());
  menu->addAction(MenuText("&Copy", QKeySequence::Copy), this, &Memo::copy)
      ->setEnabled(HasSelection());
  menu->addAction(MenuText("&Paste", QKeySequence::Paste), this, &Memo::paste)
      ->setEnabled(canPaste);
  menu->addAction(QCoreApplication::translate("QWidgetTextControl", "Delete"), this,
                  &Memo::DeleteSelection)
      ->setEnabled(editable && HasSelection());
  menu->addSeparator();
  menu->addAction(MenuText("Select All", QKeySequence::SelectAll), this, &Memo::selectAll)
      ->setEnabled(!document_.IsEmpty());
  return menu;
}

void Memo::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

}  // namespace yanzhou::ui
