#include "ui/windows/memo.h"

#include <windowsx.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace yanzhou::ui {
namespace {

std::u16string_view Units(const wchar_t* text) {
  return text == nullptr
             ? std::u16string_view()
             : std::u16string_view(reinterpret_cast<const char16_t*>(text), std::wcslen(text));
}

void RegisterMemoClass() {
  static const ATOM registered = [] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = &Memo::Procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32513));  // the I-beam
    windowClass.lpszClassName = kMemoClassName;
    return RegisterClassExW(&windowClass);
  }();
  (void)registered;
}

}  // namespace

HWND CreateMemo(HWND parent, int id, DWORD style, DWORD exStyle) {
  RegisterMemoClass();
  return CreateWindowExW(exStyle, kMemoClassName, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0,
                         parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                         GetModuleHandleW(nullptr), nullptr);
}

Memo::Memo(HWND window, DWORD style) : window_(window), readOnly_((style & ES_READONLY) != 0) {}

// The window owns its memo from WM_NCCREATE to WM_NCDESTROY.
LRESULT CALLBACK Memo::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    auto memo = std::make_unique<Memo>(window, static_cast<DWORD>(creation->style));
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(memo.release()));
  }
  auto* memo = reinterpret_cast<Memo*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (memo == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    delete memo;
    return DefWindowProcW(window, message, wParam, lParam);
  }
  return memo->OnMessage(message, wParam, lParam);
}

LRESULT Memo::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETTEXT:
      SetText(Units(reinterpret_cast<const wchar_t*>(lParam)));
      return TRUE;
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(document_.Size() + document_.LineCount() - 1);
    case WM_GETTEXT:
      return CopyText(reinterpret_cast<wchar_t*>(lParam), wParam);
    case EM_SETREADONLY:
      SetReadOnly(wParam != 0);
      return TRUE;
    case EM_SETLIMITTEXT:  // the length is for the program to limit, not the box
      return 0;
    case EM_GETSEL: {
      const auto start = static_cast<DWORD>(Outside(SelectionStart()));
      const auto end = static_cast<DWORD>(Outside(SelectionEnd()));
      if (wParam != 0) *reinterpret_cast<DWORD*>(wParam) = start;
      if (lParam != 0) *reinterpret_cast<DWORD*>(lParam) = end;
      // The packed answer holds 16 bits each; past them, only the pointers tell.
      return start > 0xFFFF || end > 0xFFFF ? -1 : MAKELRESULT(start, end);
    }
    case EM_SETSEL:
      SetSelection(static_cast<LPARAM>(static_cast<int>(wParam)), lParam);
      return 0;
    case EM_REPLACESEL:
      if (!readOnly_) {
        Edit(SelectionStart(), SelectionEnd() - SelectionStart(),
             Units(reinterpret_cast<const wchar_t*>(lParam)), forms::MemoDocument::EditKind::Other);
      }
      return 0;
    case EM_CANUNDO:
      return document_.CanUndo();
    case EM_UNDO:
    case WM_UNDO:
      Undo();
      return TRUE;
    case WM_CUT:
      Cut();
      return 0;
    case WM_COPY:
      Copy();
      return 0;
    case WM_PASTE:
      Paste();
      return 0;
    case WM_CLEAR:
      if (!readOnly_) DeleteSelection();
      return 0;
    case WM_SETFONT:
      font_ = reinterpret_cast<HFONT>(wParam);
      glyphs_.reset();
      Glyphs().Prepare(document_.Text());
      if (GetFocus() == window_) StartCaret();
      PlaceCaret(caret_, anchor_);
      if (LOWORD(lParam) != 0) InvalidateRect(window_, nullptr, FALSE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_);
    case WM_GETDLGCODE:
      return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS | DLGC_WANTALLKEYS;
    case WM_SETFOCUS:
      StartCaret();
      return 0;
    case WM_KILLFOCUS:
      DestroyCaret();
      return 0;
    case WM_SIZE:
      EnsureCaretVisible();
      InvalidateRect(window_, nullptr, FALSE);
      return 0;
    case WM_ENABLE:
      InvalidateRect(window_, nullptr, FALSE);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the paint fills the whole box
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      HDC context = BeginPaint(window_, &paint);
      Paint(context, paint.rcPaint);
      EndPaint(window_, &paint);
      return 0;
    }
    case WM_KEYDOWN:
      if (OnKey(wParam)) return 0;
      break;
    case WM_CHAR:
      OnCharacter(static_cast<wchar_t>(wParam));
      return 0;
    case WM_LBUTTONDOWN:
      OnMouseDown(lParam, wParam);
      return 0;
    case WM_LBUTTONDBLCLK:
      SelectWordAt(lParam);
      return 0;
    case WM_MOUSEMOVE:
      if (selecting_ && (wParam & MK_LBUTTON) != 0) {
        PlaceCaret(PositionAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}), anchor_);
      }
      return 0;
    case WM_LBUTTONUP:
      if (selecting_) ReleaseCapture();
      return 0;
    case WM_CAPTURECHANGED:
      selecting_ = false;
      return 0;
    case WM_RBUTTONDOWN:
      SetFocus(window_);
      return 0;
    case WM_CONTEXTMENU:
      ShowContextMenu(lParam);
      return 0;
    case WM_MOUSEWHEEL:
      OnWheel(GET_WHEEL_DELTA_WPARAM(wParam));
      return 0;
    case WM_IME_STARTCOMPOSITION:
    case WM_IME_COMPOSITION:
      PlaceComposition();
      break;
    default:
      break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

void Memo::SetText(std::u16string_view text) {
  document_.SetText(text);
  caret_ = anchor_ = 0;
  goalX_ = 0;
  topLine_ = 0;
  scrollX_ = 0;
  TextChanged();
  PlaceCaret(0, 0);
}

// As WM_GETTEXT: at most capacity − 1 units and the terminating zero; CR LF between lines.
LRESULT Memo::CopyText(wchar_t* buffer, std::size_t capacity) const {
  if (buffer == nullptr || capacity == 0) return 0;
  std::size_t copied = 0;
  for (const char16_t unit : document_.Text()) {
    const std::size_t needed = unit == u'\n' ? 2 : 1;
    if (copied + needed >= capacity) break;
    if (unit == u'\n') buffer[copied++] = L'\r';
    buffer[copied++] = static_cast<wchar_t>(unit);
  }
  buffer[copied] = L'\0';
  return static_cast<LRESULT>(copied);
}

MemoPosition Memo::Outside(MemoPosition position) const {
  return position + document_.LineOf(position);
}

// A position inside a CR LF comes before its line break.
MemoPosition Memo::Inside(MemoPosition position) const {
  if (position < 0) return document_.Size();
  MemoPosition low = 0;
  MemoPosition high = document_.LineCount() - 1;
  while (low < high) {  // the last line whose start, counted with CR LF, is at most `position`
    const MemoPosition middle = (low + high + 1) / 2;
    if (document_.LineStart(middle) + middle <= position) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  return std::min(position - low, document_.LineEnd(low));
}

// As EM_SETSEL: −1 as the start keeps only the caret, −1 as the end is the text's end.
void Memo::SetSelection(LPARAM anchor, LPARAM caret) {
  if (anchor == -1) {
    PlaceCaret(caret_, caret_);
    return;
  }
  PlaceCaret(Inside(caret), Inside(anchor));
}

// Every edit goes through here: the text, the caret after it, the notification.
void Memo::Edit(MemoPosition from, MemoPosition length, std::u16string_view text,
                forms::MemoDocument::EditKind kind) {
  if (length == 0 && text.empty()) return;
  const forms::MemoDocument::Selection selection = document_.Replace(from, length, text, kind);
  TextChanged();
  PlaceCaret(selection.caret, selection.anchor);
}

void Memo::Type(std::u16string_view text) {
  if (readOnly_) return;
  Edit(SelectionStart(), SelectionEnd() - SelectionStart(), text,
       forms::MemoDocument::EditKind::Typing);
}

void Memo::DeleteSelection() {
  Edit(SelectionStart(), SelectionEnd() - SelectionStart(), {},
       forms::MemoDocument::EditKind::Other);
}

// Without a selection the deleting keys take from the caret to where they point.
void Memo::DeleteTowards(MemoPosition other) {
  if (readOnly_) return;
  if (HasSelection()) {
    DeleteSelection();
  } else {
    Edit(std::min(caret_, other), std::abs(caret_ - other), {},
         forms::MemoDocument::EditKind::Other);
  }
}

void Memo::Undo() {
  if (readOnly_ || !document_.CanUndo()) return;
  const forms::MemoDocument::Selection selection = document_.Undo();
  TextChanged();
  PlaceCaret(selection.caret, selection.anchor);
}

void Memo::Redo() {
  if (readOnly_ || !document_.CanRedo()) return;
  const forms::MemoDocument::Selection selection = document_.Redo();
  TextChanged();
  PlaceCaret(selection.caret, selection.anchor);
}

// The parent hears of every change, as from an edit control; whatever it does then finds the
// caret and the view inside the new text.
void Memo::TextChanged() {
  Glyphs().Prepare(document_.Text());
  caret_ = std::min(caret_, document_.Size());
  anchor_ = std::min(anchor_, document_.Size());
  topLine_ = std::clamp<MemoPosition>(topLine_, 0, document_.LineCount() - 1);
  InvalidateRect(window_, nullptr, FALSE);
  SendMessageW(GetParent(window_), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window_), EN_CHANGE),
               reinterpret_cast<LPARAM>(window_));
}

void Memo::PlaceCaret(MemoPosition caret, MemoPosition anchor, bool keepGoal) {
  const bool selectionChanged = HasSelection() || caret != anchor;
  caret_ = std::clamp<MemoPosition>(caret, 0, document_.Size());
  anchor_ = std::clamp<MemoPosition>(anchor, 0, document_.Size());
  if (!keepGoal) goalX_ = XInLine(caret_);
  EnsureCaretVisible();
  if (selectionChanged) InvalidateRect(window_, nullptr, FALSE);
}

// A read-only box keeps its selection and its caret, and copies; it takes no edit.
void Memo::SetReadOnly(bool readOnly) {
  readOnly_ = readOnly;
  const LONG_PTR style = GetWindowLongPtrW(window_, GWL_STYLE);
  SetWindowLongPtrW(window_, GWL_STYLE, readOnly ? style | ES_READONLY : style & ~ES_READONLY);
  InvalidateRect(window_, nullptr, FALSE);
}

}  // namespace yanzhou::ui
