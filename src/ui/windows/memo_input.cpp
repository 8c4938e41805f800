// The memo's keyboard, mouse, clipboard, input-method and context-menu handling.
#include "ui/windows/memo.h"
// imm.h and windowsx.h build on windows.h, which the memo's header brings
#include <imm.h>
#include <windowsx.h>

#include <algorithm>
#include <string>

namespace yanzhou::ui {
namespace {

using EditKind = forms::MemoDocument::EditKind;

enum class CharacterKind { Space, Word, Other };

CharacterKind KindOf(char16_t unit) {
  const auto character = static_cast<wchar_t>(unit);
  WORD type = 0;
  WORD marks = 0;
  GetStringTypeW(CT_CTYPE1, &character, 1, &type);
  GetStringTypeW(CT_CTYPE3, &character, 1, &marks);
  if ((type & (C1_SPACE | C1_BLANK)) != 0) return CharacterKind::Space;
  const bool surrogate = unit >= 0xD800 && unit <= 0xDFFF;
  if ((type & (C1_ALPHA | C1_DIGIT)) != 0 || (marks & C3_NONSPACING) != 0 || surrogate ||
      unit == u'_') {
    return CharacterKind::Word;
  }
  return CharacterKind::Other;
}

bool IsMark(char16_t unit) {
  const auto character = static_cast<wchar_t>(unit);
  WORD marks = 0;
  GetStringTypeW(CT_CTYPE3, &character, 1, &marks);
  return (marks & C3_NONSPACING) != 0;
}

bool Pressed(int key) {
  return GetKeyState(key) < 0;
}

// The context menu's commands.
enum MenuItem : UINT { kUndo = 1, kCut, kCopy, kPaste, kDelete, kSelectAll };

// A global memory block, locked for as long as this lives.
class LockedGlobal {
 public:
  explicit LockedGlobal(HGLOBAL memory) : memory_(memory), data_(GlobalLock(memory)) {}
  LockedGlobal(const LockedGlobal&) = delete;
  LockedGlobal& operator=(const LockedGlobal&) = delete;
  ~LockedGlobal() {
    if (data_ != nullptr) GlobalUnlock(memory_);
  }
  void* Data() const { return data_; }

 private:
  HGLOBAL memory_;
  void* data_;
};

// The clipboard, open while this lives.
class OpenClipboardFor {
 public:
  explicit OpenClipboardFor(HWND window) : open_(OpenClipboard(window) != FALSE) {}
  OpenClipboardFor(const OpenClipboardFor&) = delete;
  OpenClipboardFor& operator=(const OpenClipboardFor&) = delete;
  ~OpenClipboardFor() {
    if (open_) CloseClipboard();
  }
  bool IsOpen() const { return open_; }

 private:
  bool open_;
};

bool ClipboardHasText() {
  return IsClipboardFormatAvailable(CF_UNICODETEXT) != FALSE;
}

}  // namespace

// One character on: a surrogate pair whole, with the combining marks that follow it, so that
// the caret never stands inside a character.
MemoPosition Memo::NextCharacter(MemoPosition position) const {
  MemoPosition next = document_.NextCharacter(position);
  const std::u16string& text = document_.Text();
  if (position < document_.Size() && text[static_cast<std::size_t>(position)] == u'\n') {
    return next;
  }
  while (next < document_.Size() && IsMark(text[static_cast<std::size_t>(next)])) ++next;
  return next;
}

MemoPosition Memo::WordEnd(MemoPosition position) const {
  const std::u16string& text = document_.Text();
  const MemoPosition end = document_.LineEnd(document_.LineOf(position));
  if (position >= end) return std::min(position + 1, document_.Size());
  const auto unitAt = [&text](MemoPosition at) { return text[static_cast<std::size_t>(at)]; };
  const CharacterKind kind = KindOf(unitAt(position));
  while (position < end && KindOf(unitAt(position)) == kind) ++position;
  while (position < end && KindOf(unitAt(position)) == CharacterKind::Space) ++position;
  return position;
}

MemoPosition Memo::WordStart(MemoPosition position) const {
  const std::u16string& text = document_.Text();
  const MemoPosition start = document_.LineStart(document_.LineOf(position));
  if (position <= start) return std::max<MemoPosition>(position - 1, 0);
  const auto unitAt = [&text](MemoPosition at) { return text[static_cast<std::size_t>(at)]; };
  while (position > start && KindOf(unitAt(position - 1)) == CharacterKind::Space) --position;
  if (position == start) return position;
  const CharacterKind kind = KindOf(unitAt(position - 1));
  while (position > start && KindOf(unitAt(position - 1)) == kind) --position;
  return position;
}

// The keys that are not characters; false for those left to the system.
bool Memo::OnKey(WPARAM key) {
  const bool control = Pressed(VK_CONTROL);
  const bool shift = Pressed(VK_SHIFT);
  switch (key) {
    case VK_DELETE:
      if (shift && !control) {
        Cut();
      } else {
        DeleteTowards(control ? WordEnd(caret_) : NextCharacter(caret_));
      }
      return true;
    case VK_INSERT:
      if (shift && !control) Paste();
      if (control && !shift) Copy();
      return true;
    case VK_BACK:  // Backspace itself comes as a character
      if (control) DeleteTowards(WordStart(caret_));
      return control;
    default:
      return Move(key, control, shift);
  }
}

bool Memo::Move(WPARAM key, bool control, bool shift) {
  const MemoPosition line = document_.LineOf(caret_);
  const MemoPosition last = document_.LineCount() - 1;
  const auto onLine = [this](MemoPosition target) { return PositionInLine(target, goalX_); };
  MemoPosition target = caret_;
  bool vertical = false;
  switch (key) {
    case VK_RIGHT:
      target = control ? WordEnd(caret_) : NextCharacter(caret_);
      // Without Shift a selection collapses to the side the arrow points to.
      if (!shift && !control && HasSelection()) target = SelectionEnd();
      break;
    case VK_LEFT:
      target = control ? WordStart(caret_) : document_.PreviousCharacter(caret_);
      if (!shift && !control && HasSelection()) target = SelectionStart();
      break;
    case VK_HOME:
      target = control ? 0 : document_.LineStart(line);
      break;
    case VK_END:
      target = control ? document_.Size() : document_.LineEnd(line);
      break;
    case VK_DOWN:
      target = line < last ? onLine(line + 1) : document_.Size();
      vertical = true;
      break;
    case VK_UP:
      target = line > 0 ? onLine(line - 1) : 0;
      vertical = true;
      break;
    case VK_NEXT:
      ScrollLines(VisibleLines());
      target = onLine(std::min(last, line + VisibleLines()));
      vertical = true;
      break;
    case VK_PRIOR:
      ScrollLines(-VisibleLines());
      target = onLine(std::max<MemoPosition>(0, line - VisibleLines()));
      vertical = true;
      break;
    default:
      return false;
  }
  PlaceCaret(target, shift ? anchor_ : target, vertical);
  return true;
}

// Typed characters, composed text from an input method, and the control characters that
// Ctrl with a letter gives.
void Memo::OnCharacter(wchar_t character) {
  switch (character) {
    case 0x01:  // Ctrl+A
      PlaceCaret(document_.Size(), 0);
      return;
    case 0x03:  // Ctrl+C
      Copy();
      return;
    case 0x16:  // Ctrl+V
      Paste();
      return;
    case 0x18:  // Ctrl+X
      Cut();
      return;
    case 0x1A:  // Ctrl+Z
      Undo();
      return;
    case 0x19:  // Ctrl+Y
      Redo();
      return;
    case L'\b':
      DeleteTowards(document_.PreviousCharacter(caret_));
      return;
    case L'\r':
    case L'\n':
      Type(u"\n");
      return;
    default:
      break;
  }
  if (character < 0x20 || character == 0x7F) return;  // Tab belongs to the window
  const auto unit = static_cast<char16_t>(character);
  Type(std::u16string_view(&unit, 1));
}

void Memo::OnMouseDown(LPARAM at, WPARAM keys) {
  SetFocus(window_);
  SetCapture(window_);
  selecting_ = true;
  const MemoPosition position = PositionAt({GET_X_LPARAM(at), GET_Y_LPARAM(at)});
  PlaceCaret(position, (keys & MK_SHIFT) != 0 ? anchor_ : position);
}

void Memo::SelectWordAt(LPARAM at) {
  const MemoPosition position = PositionAt({GET_X_LPARAM(at), GET_Y_LPARAM(at)});
  const std::u16string& text = document_.Text();
  const MemoPosition line = document_.LineOf(position);
  const MemoPosition start = document_.LineStart(line);
  const MemoPosition end = document_.LineEnd(line);
  if (start == end) return;
  const auto unitAt = [&text](MemoPosition each) { return text[static_cast<std::size_t>(each)]; };
  const MemoPosition inside = position < end ? position : position - 1;
  const CharacterKind kind = KindOf(unitAt(inside));
  MemoPosition first = inside;
  MemoPosition last = inside + 1;
  while (first > start && KindOf(unitAt(first - 1)) == kind) --first;
  while (last < end && KindOf(unitAt(last)) == kind) ++last;
  PlaceCaret(last, first);
}

// As many lines per notch as the system says, a page for "one screen at a time".
void Memo::OnWheel(int delta) {
  UINT perNotch = 3;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &perNotch, 0);
  wheelDelta_ += delta;
  const int notches = wheelDelta_ / WHEEL_DELTA;
  wheelDelta_ -= notches * WHEEL_DELTA;
  if (notches == 0) return;
  const MemoPosition lines =
      perNotch == WHEEL_PAGESCROLL ? VisibleLines() : static_cast<MemoPosition>(perNotch);
  ScrollLines(-notches * lines);
}

// 撤消, 剪切, 复制, 粘贴, 删除 and 全选, each enabled only where it can act.
void Memo::ShowContextMenu(LPARAM at) {
  POINT where{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
  if (at == -1) {  // from the keyboard: at the caret
    GetCaretPos(&where);
    ClientToScreen(window_, &where);
  }
  const bool editable = !readOnly_;
  const auto state = [](bool enabled) { return MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED); };
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, state(editable && document_.CanUndo()), kUndo, L"撤消");
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, state(editable && HasSelection()), kCut, L"剪切");
  AppendMenuW(menu, state(HasSelection()), kCopy, L"复制");
  AppendMenuW(menu, state(editable && ClipboardHasText()), kPaste, L"粘贴");
  AppendMenuW(menu, state(editable && HasSelection()), kDelete, L"删除");
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, state(!document_.IsEmpty()), kSelectAll, L"全选");
  const auto chosen = static_cast<UINT>(TrackPopupMenu(
      menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, where.x, where.y, 0, window_, nullptr));
  DestroyMenu(menu);
  switch (chosen) {
    case kUndo:
      Undo();
      break;
    case kCut:
      Cut();
      break;
    case kCopy:
      Copy();
      break;
    case kPaste:
      Paste();
      break;
    case kDelete:
      if (editable) DeleteSelection();
      break;
    case kSelectAll:
      PlaceCaret(document_.Size(), 0);
      break;
    default:
      break;
  }
}

// The input method's composition window stands at the caret, in the memo's font.
void Memo::PlaceComposition() {
  HIMC context = ImmGetContext(window_);
  if (context == nullptr) return;
  COMPOSITIONFORM form{};
  form.dwStyle = CFS_POINT;
  GetCaretPos(&form.ptCurrentPos);
  ImmSetCompositionWindow(context, &form);
  LOGFONTW font{};
  if (font_ != nullptr && GetObjectW(font_, sizeof font, &font) != 0) {
    ImmSetCompositionFontW(context, &font);
  }
  ImmReleaseContext(window_, context);
}

// The selection with CR LF between lines, as the clipboard's Unicode text.
bool Memo::Copy() const {
  if (!HasSelection()) return false;
  const std::u16string text =
      forms::MemoDocument::WithCrLf(document_.Slice(SelectionStart(), SelectionEnd()));
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  if (memory == nullptr) return false;
  {
    const LockedGlobal locked(memory);
    if (locked.Data() == nullptr) {
      GlobalFree(memory);
      return false;
    }
    auto* units = static_cast<char16_t*>(locked.Data());
    std::copy(text.begin(), text.end(), units);
    units[text.size()] = u'\0';
  }
  const OpenClipboardFor clipboard(window_);
  if (!clipboard.IsOpen() || !EmptyClipboard() ||
      SetClipboardData(CF_UNICODETEXT, memory) == nullptr) {
    GlobalFree(memory);  // the clipboard took no ownership
    return false;
  }
  return true;
}

// What the clipboard did not take stays in the box.
void Memo::Cut() {
  if (readOnly_ || !HasSelection()) return;
  if (Copy()) DeleteSelection();
}

// The clipboard's text up to its first zero, never past the memory that holds it.
void Memo::Paste() {
  if (readOnly_) return;
  std::u16string text;
  {
    const OpenClipboardFor clipboard(window_);
    if (!clipboard.IsOpen()) return;
    HANDLE memory = GetClipboardData(CF_UNICODETEXT);
    if (memory == nullptr) return;
    const LockedGlobal locked(memory);
    const auto* units = static_cast<const char16_t*>(locked.Data());
    if (units == nullptr) return;
    const std::size_t capacity = GlobalSize(memory) / sizeof(char16_t);
    text.assign(units, std::find(units, units + capacity, u'\0'));
  }
  if (!text.empty()) {
    Edit(SelectionStart(), SelectionEnd() - SelectionStart(), text, EditKind::Other);
  }
}

}  // namespace yanzhou::ui
