// The memo's keyboard, mouse, input-method and context-menu handling: Qt's events turned into
// the memo editor's calls.
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QStyleHints>
#include <algorithm>
#include <utility>

#include "ui/qt/memo.h"
#include "ui/qt/qt_strings.h"

namespace yanzhou::ui {
namespace {

using forms::MemoAction;
using forms::MemoKey;

// Input methods are told about this much text on either side of the caret, not about a whole
// line that may be 100000 units long.
constexpr qsizetype kSurrounding = 256;
// While a drag rests outside the box, the view scrolls this often.
constexpr int kAutoScrollMilliseconds = 50;

// Qt's names of the keys of the memo's key table.
constexpr std::pair<int, MemoKey> kKeys[] = {
    {Qt::Key_Left, MemoKey::Left},
    {Qt::Key_Right, MemoKey::Right},
    {Qt::Key_Up, MemoKey::Up},
    {Qt::Key_Down, MemoKey::Down},
    {Qt::Key_Home, MemoKey::Home},
    {Qt::Key_End, MemoKey::End},
    {Qt::Key_PageUp, MemoKey::PageUp},
    {Qt::Key_PageDown, MemoKey::PageDown},
    {Qt::Key_Backspace, MemoKey::Backspace},
    {Qt::Key_Delete, MemoKey::Delete},
    {Qt::Key_Insert, MemoKey::Insert},
    {Qt::Key_Return, MemoKey::Enter},
    {Qt::Key_Enter, MemoKey::Enter},
    {Qt::Key_A, MemoKey::A},
    {Qt::Key_C, MemoKey::C},
    {Qt::Key_V, MemoKey::V},
    {Qt::Key_X, MemoKey::X},
    {Qt::Key_Y, MemoKey::Y},
    {Qt::Key_Z, MemoKey::Z},
};

std::optional<MemoKey> KeyOf(int key) {
  for (const auto& [qtKey, memoKey] : kKeys) {
    if (qtKey == key) return memoKey;
  }
  return std::nullopt;
}

// The keypad's own flag does not matter; Meta is no modifier of the key table.
std::optional<forms::MemoModifiers> ModifiersOf(Qt::KeyboardModifiers modifiers) {
  if (modifiers & Qt::MetaModifier) return std::nullopt;
  forms::MemoModifiers held = forms::kNoModifier;
  if (modifiers & Qt::ShiftModifier) held |= forms::kShift;
  if (modifiers & Qt::ControlModifier) held |= forms::kControl;
  if (modifiers & Qt::AltModifier) held |= forms::kAlt;
  return held;
}

bool EditsText(MemoAction action) {
  return action == MemoAction::DeleteBackward || action == MemoAction::DeleteForward ||
         action == MemoAction::DeleteWordBackward || action == MemoAction::DeleteWordForward ||
         action == MemoAction::NewLine;
}

// Printable text without Ctrl or Alt is typing; so is a tab that reaches the box.
bool IsTyping(const QKeyEvent* event, bool tabToo) {
  const QString text = event->text();
  return !text.isEmpty() &&
         (text.front().isPrint() || (tabToo && text.front() == QLatin1Char('\t'))) &&
         !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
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

std::optional<forms::MemoCommand> Memo::CommandOf(const QKeyEvent* event) const {
  const std::optional<MemoKey> key = KeyOf(event->key());
  const std::optional<forms::MemoModifiers> modifiers = ModifiersOf(event->modifiers());
  if (!key || !modifiers) return std::nullopt;
  return forms::CommandForKey(*key, *modifiers);
}

// Keys the box acts on are its own, not shortcuts of the window.
bool Memo::IsOwnKey(const QKeyEvent* event) const {
  return CommandOf(event).has_value() || IsTyping(event, false);
}

bool Memo::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride && IsOwnKey(static_cast<QKeyEvent*>(event))) {
    event->accept();
    return true;
  }
  return QAbstractScrollArea::event(event);
}

// Tab types a tab unless the box was told to pass the focus on; a read-only box always does.
bool Memo::focusNextPrevChild(bool next) {
  if (!tabChangesFocus_ && !isReadOnly()) return false;
  return QAbstractScrollArea::focusNextPrevChild(next);
}

// A read-only box leaves the keys that would change its text to the window.
void Memo::keyPressEvent(QKeyEvent* event) {
  const std::optional<forms::MemoCommand> command = CommandOf(event);
  const bool typing = !command && IsTyping(event, true);
  const bool refused = isReadOnly() && (command ? EditsText(command->action) : typing);
  if (refused || (!command && !typing)) {
    event->ignore();
    return;
  }
  if (command) {
    Carry(*command);
  } else {
    const QString text = event->text();
    Do([&] { editor_.Type(ToU16(text)); });
  }
  event->accept();
}

void Memo::Carry(forms::MemoCommand command) {
  switch (command.action) {
    case MemoAction::Cut:
      cut();
      break;
    case MemoAction::Copy:
      copy();
      break;
    case MemoAction::Paste:
      paste();
      break;
    default:
      Do([&] { editor_.Run(command); });
      break;
  }
}

// Composed text shows at the caret until the input method commits it; committing replaces the
// selection (or the range the method names) like typing.
void Memo::inputMethodEvent(QInputMethodEvent* event) {
  if (isReadOnly()) {
    event->ignore();
    return;
  }
  const QString& commit = event->commitString();
  const bool gettingInput =
      !commit.isEmpty() || event->preeditString() != preedit_ || event->replacementLength() > 0;
  if (gettingInput) {
    forms::MemoPosition from = editor_.SelectionStart();
    forms::MemoPosition length = editor_.SelectionEnd() - from;
    if (length == 0 && (event->replacementStart() != 0 || event->replacementLength() > 0)) {
      from = editor_.Caret() + event->replacementStart();
      length = event->replacementLength();
    }
    Do([&] { editor_.Replace(from, length, ToU16(commit), MemoDocument::EditKind::Typing); });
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
  const MemoDocument& document = editor_.Document();
  const qsizetype caret = editor_.Caret();
  const qsizetype line = document.LineOf(caret);
  const qsizetype from = std::max(document.LineStart(line), caret - kSurrounding);
  const qsizetype to = std::min(document.LineEnd(line), caret + kSurrounding);
  const QStringView text = Text();
  const qsizetype anchor =
      editor_.Anchor() >= from && editor_.Anchor() <= to ? editor_.Anchor() : caret;
  switch (query) {
    case Qt::ImEnabled:
      return !isReadOnly();
    case Qt::ImCursorRectangle:
      return cursorRect().translated(viewport()->pos());
    case Qt::ImAnchorRectangle:
      return CharacterRect(editor_.Anchor()).toAlignedRect().translated(viewport()->pos());
    case Qt::ImFont:
      return font();
    case Qt::ImCursorPosition:
      return static_cast<int>(caret - from);
    case Qt::ImAnchorPosition:
      return static_cast<int>(anchor - from);
    case Qt::ImSurroundingText:
      return text.mid(from, to - from).toString();
    case Qt::ImTextBeforeCursor:
      return text.mid(from, caret - from).toString();
    case Qt::ImTextAfterCursor:
      return text.mid(caret, to - caret).toString();
    case Qt::ImCurrentSelection:
      return SelectedText();
    case Qt::ImAbsolutePosition:
      return static_cast<int>(caret);
    case Qt::ImMaximumTextLength:
      return {};
    case Qt::ImHints:
      return static_cast<int>(inputMethodHints());
    default:
      return QAbstractScrollArea::inputMethodQuery(query);
  }
}

// A click ends a composition first, as the input method would on its own. A press soon after
// a double-click, and near it, is the third click of a triple-click.
void Memo::mousePressEvent(QMouseEvent* event) {
  if (!preedit_.isEmpty()) QGuiApplication::inputMethod()->commit();
  const forms::MemoPoint point = TextPoint(event->position());
  if (event->button() == Qt::LeftButton) {
    const QStyleHints* hints = QGuiApplication::styleHints();
    const bool third =
        sinceDoubleClick_.isValid() &&
        sinceDoubleClick_.elapsed() < hints->mouseDoubleClickInterval() &&
        (event->position() - doubleClickAt_).manhattanLength() < hints->startDragDistance();
    sinceDoubleClick_.invalidate();
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    Do([&] {
      editor_.Press(point, third ? forms::MemoClick::Triple : forms::MemoClick::Single, extend);
    });
    pressedAt_ = event->position();
  } else if (event->button() == Qt::MiddleButton && !isReadOnly() &&
             QGuiApplication::clipboard()->supportsSelection()) {
    const QString text = QGuiApplication::clipboard()->text(QClipboard::Selection);
    Do([&] {
      editor_.Press(point, forms::MemoClick::Single, false);
      editor_.Release();
      editor_.Type(ToU16(text));
    });
  }
  event->accept();
}

void Memo::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  sinceDoubleClick_.start();
  doubleClickAt_ = event->position();
  const forms::MemoPoint point = TextPoint(event->position());
  Do([&] { editor_.Press(point, forms::MemoClick::Double, false); });
  event->accept();
}

// While the button is held outside the text area, a timer goes on scrolling after the pointer.
void Memo::mouseMoveEvent(QMouseEvent* event) {
  if ((event->buttons() & Qt::LeftButton) && editor_.PressedOnSelection()) {
    const int distance = QGuiApplication::styleHints()->startDragDistance();
    if ((event->position() - pressedAt_).manhattanLength() >= distance) DragSelectionOut();
  } else if (event->buttons() & Qt::LeftButton) {
    const forms::MemoPoint point = TextPoint(event->position());
    Do([&] { editor_.DragTo(point); });
    if (editor_.PointerOutside()) {
      if (!autoScroll_.isActive()) autoScroll_.start(kAutoScrollMilliseconds, this);
    } else {
      autoScroll_.stop();
    }
  }
  event->accept();
}

void Memo::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    Do([&] { editor_.Release(); });
    autoScroll_.stop();
  }
  event->accept();
}

QMenu* Memo::createStandardContextMenu() {
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("memoContextMenu"));
  const bool editable = !isReadOnly();
  const bool selection = editor_.HasSelection();
  const bool canPaste = editable && !QGuiApplication::clipboard()->text().isEmpty();
  menu->addAction(MenuText("&Undo", QKeySequence::Undo), this, &Memo::undo)
      ->setEnabled(editable && editor_.Document().CanUndo());
  menu->addAction(MenuText("&Redo", QKeySequence::Redo), this, &Memo::redo)
      ->setEnabled(editable && editor_.Document().CanRedo());
  menu->addSeparator();
  menu->addAction(MenuText("Cu&t", QKeySequence::Cut), this, &Memo::cut)
      ->setEnabled(editable && selection);
  menu->addAction(MenuText("&Copy", QKeySequence::Copy), this, &Memo::copy)->setEnabled(selection);
  menu->addAction(MenuText("&Paste", QKeySequence::Paste), this, &Memo::paste)
      ->setEnabled(canPaste);
  menu->addAction(QCoreApplication::translate("QWidgetTextControl", "Delete"), this,
                  &Memo::DeleteSelection)
      ->setEnabled(editable && selection);
  menu->addSeparator();
  menu->addAction(MenuText("Select All", QKeySequence::SelectAll), this, &Memo::selectAll)
      ->setEnabled(!isEmpty());
  return menu;
}

void Memo::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

}  // namespace yanzhou::ui
