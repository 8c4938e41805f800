#include "ui/windows/memo.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace yanzhou::ui {
namespace {

std::u16string_view Units(const wchar_t* text) {
  // A null pointer counts as empty text, so WM_SETTEXT with a null lParam empties the box.
  return text == nullptr
             ? std::u16string_view()
             : std::u16string_view(reinterpret_cast<const char16_t*>(text), std::wcslen(text));
}

void RegisterMemoClass() {
  // The static's initialiser runs once, so later memos reuse the class the first one registered.
  static const ATOM registered = [] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    // Without CS_DBLCLKS Windows would send a second plain press in place of a double-click
    // message.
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

Memo::Memo(HWND window, DWORD style)
    : window_(window), editor_(surface_, classes_, forms::kWindowsConventions) {
  editor_.SetReadOnly((style & ES_READONLY) != 0);
  TakeDrops();
}

// The window owns its memo from WM_NCCREATE to WM_NCDESTROY.
LRESULT CALLBACK Memo::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    auto memo = std::make_unique<Memo>(window, static_cast<DWORD>(creation->style));
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(memo.release()));
  }
  auto* memo = reinterpret_cast<Memo*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // Messages that come before WM_NCCREATE or after WM_NCDESTROY find no memo and get the default
  // answer.
  if (memo == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    delete memo;
    return DefWindowProcW(window, message, wParam, lParam);
  }
  return memo->OnMessage(message, wParam, lParam);
}

Memo* Memo::Of(HWND window) {
  wchar_t name[32] = {};
  GetClassNameW(window, name, 32);
  if (std::wcscmp(name, kMemoClassName) != 0) return nullptr;
  return reinterpret_cast<Memo*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

LRESULT Memo::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (const std::optional<LRESULT> answer = OnTextMessage(message, wParam, lParam)) return *answer;
  if (const std::optional<LRESULT> answer = OnInputMessage(message, wParam, lParam)) return *answer;
  switch (message) {
    case WM_SETFONT:
      SetFont(reinterpret_cast<HFONT>(wParam), LOWORD(lParam) != 0);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(surface_.Font());
    case WM_SETFOCUS:
      StartCaret();
      accessibility_.Focused(window_);
      return 0;
    case WM_DESTROY:
      StopTakingDrops();
      accessibility_.WindowGone(window_);
      return 0;
    case WM_GETOBJECT:
      if (const std::optional<LRESULT> answer = accessibility_.Answer(window_, wParam, lParam)) {
        return *answer;
      }
      return DefWindowProcW(window_, message, wParam, lParam);
    case WM_KILLFOCUS:
      DestroyCaret();
      caretCreated_ = caretShown_ = false;
      return 0;
    case WM_SIZE:
      Do([] {});
      return 0;
    case WM_TIMER:  // a timer's message comes only when the queue is empty: the window is idle
      if (wParam != kMeasureAheadTimer) return DefWindowProcW(window_, message, wParam, lParam);
      if (!editor_.MeasureAhead()) KillTimer(window_, kMeasureAheadTimer);
      return 0;
    case WM_ENABLE:
      InvalidateRect(window_, nullptr, FALSE);
      return 0;
    case WM_ERASEBKGND:
      return 1;             // the paint fills the whole box
    case WM_PRINTCLIENT: {  // the whole box into the context given, as it is on the screen
      RECT client{};
      GetClientRect(window_, &client);
      Paint(reinterpret_cast<HDC>(wParam), client);
      return 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      HDC context = BeginPaint(window_, &paint);
      Paint(context, paint.rcPaint);
      EndPaint(window_, &paint);
      return 0;
    }
    default:
      return DefWindowProcW(window_, message, wParam, lParam);
  }
}

// What the program asks of the box as of an edit control.
std::optional<LRESULT> Memo::OnTextMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  const forms::MemoDocument& document = editor_.Document();
  switch (message) {
    case WM_SETTEXT:
      Do([&] { editor_.SetText(Units(reinterpret_cast<const wchar_t*>(lParam))); });
      return TRUE;
    case WM_GETTEXTLENGTH:
      // Each break between lines adds one unit for its CR: "ab", "cd" is 5 units in the editor,
      // has 2 lines and gives 5 + 2 − 1 = 6.
      return static_cast<LRESULT>(document.Size() + document.LineCount() - 1);
    case WM_GETTEXT:
      return CopyText(reinterpret_cast<wchar_t*>(lParam), wParam);
    case EM_SETREADONLY:
      SetReadOnly(wParam != 0);
      return TRUE;
    case EM_SETLIMITTEXT:  // the length is for the program to limit, not the box
      return 0;
    case EM_GETSEL: {
      const auto start = static_cast<DWORD>(Outside(editor_.SelectionStart()));
      const auto end = static_cast<DWORD>(Outside(editor_.SelectionEnd()));
      if (wParam != 0) *reinterpret_cast<DWORD*>(wParam) = start;
      if (lParam != 0) *reinterpret_cast<DWORD*>(lParam) = end;
      // The packed answer holds 16 bits each; past them, only the pointers tell.
      return start > 0xFFFF || end > 0xFFFF ? -1 : MAKELRESULT(start, end);
    }
    case EM_SETSEL: {
      // −1 as the start keeps only the caret, −1 as the end is the text's end.
      const auto anchor = static_cast<MemoPosition>(static_cast<int>(wParam));
      const auto caret = static_cast<MemoPosition>(static_cast<int>(lParam));
      Do([&] {
        if (anchor == -1) {
          editor_.Select(editor_.Caret(), editor_.Caret());
        } else {
          editor_.Select(Inside(anchor), Inside(caret));
        }
      });
      return 0;
    }
    case EM_REPLACESEL:
      Do([&] {
        editor_.Replace(editor_.SelectionStart(), editor_.SelectionEnd() - editor_.SelectionStart(),
                        Units(reinterpret_cast<const wchar_t*>(lParam)),
                        forms::MemoDocument::EditKind::Other);
      });
      return 0;
    case EM_CANUNDO:
      return document.CanUndo();
    case EM_UNDO:
    case WM_UNDO:
      Do([&] { editor_.Undo(); });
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
      Do([&] { editor_.DeleteSelection(); });
      return 0;
    default:
      return std::nullopt;
  }
}

void Memo::Do(const std::function<void()>& calls) {
  const std::uint64_t revision = editor_.TextRevision();
  const MemoPosition caret = editor_.Caret();
  const MemoPosition anchor = editor_.Anchor();
  const MemoPosition topLine = editor_.TopLine();
  const double scrollX = editor_.ScrollX();
  TakeViewSize();
  calls();
  const bool changedText = editor_.TextRevision() != revision;
  const bool selectionShown = caret != anchor || editor_.HasSelection();
  const bool selectionChanged =
      selectionShown && (editor_.Caret() != caret || editor_.Anchor() != anchor);
  if (changedText || selectionChanged || editor_.TopLine() != topLine ||
      editor_.ScrollX() != scrollX) {
    InvalidateRect(window_, nullptr, FALSE);
  }
  ShowScrollBars();
  ShowCaretAt();
  accessibility_.Changed(window_, changedText,
                         editor_.Caret() != caret || editor_.Anchor() != anchor);
  if (changedText) {
    SendMessageW(GetParent(window_), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window_), EN_CHANGE),
                 reinterpret_cast<LPARAM>(window_));
  }
}

// A read-only box keeps its selection and its caret, and copies; it takes no edit. It is
// drawn on the colours of a read-only edit control.
void Memo::SetReadOnly(bool readOnly) {
  editor_.SetReadOnly(readOnly);
  const LONG_PTR style = GetWindowLongPtrW(window_, GWL_STYLE);
  SetWindowLongPtrW(window_, GWL_STYLE, readOnly ? style | ES_READONLY : style & ~ES_READONLY);
  InvalidateRect(window_, nullptr, FALSE);
  accessibility_.StateChanged(window_);
}

void Memo::SetFont(HFONT font, bool redraw) {
  surface_.SetFont(font);
  Do([&] { editor_.Remeasure(); });
  SetTimer(window_, kMeasureAheadTimer, USER_TIMER_MINIMUM, nullptr);
  if (GetFocus() == window_) StartCaret();
  if (redraw) InvalidateRect(window_, nullptr, FALSE);
}

MemoPosition Memo::Outside(MemoPosition position) const {
  return position + editor_.Document().LineOf(position);
}

// A position inside a CR LF comes before its line break; −1 is the text's end.
MemoPosition Memo::Inside(MemoPosition position) const {
  const forms::MemoDocument& document = editor_.Document();
  if (position < 0) return document.Size();
  MemoPosition low = 0;
  MemoPosition high = document.LineCount() - 1;
  while (low < high) {  // the last line whose start, counted with CR LF, is at most `position`
    // Rounding up makes the range shrink on every pass: with low 0 and high 1, rounding down would
    // pick 0 again and never end.
    const MemoPosition middle = (low + high + 1) / 2;
    if (document.LineStart(middle) + middle <= position) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  return std::min(position - low, document.LineEnd(low));
}

// As WM_GETTEXT: at most capacity − 1 units and the terminating zero; CR LF between lines.
LRESULT Memo::CopyText(wchar_t* buffer, std::size_t capacity) const {
  if (buffer == nullptr || capacity == 0) return 0;
  std::size_t copied = 0;
  for (const char16_t unit : editor_.Document().Text()) {
    const std::size_t needed = unit == u'\n' ? 2 : 1;
    // Stops while there is still room for the zero, and never splits a CR LF. For "ab", "cd" a
    // capacity of 4 yields just "ab", as 2 + 2 reaches 4; a capacity of 5 takes the break as well.
    if (copied + needed >= capacity) break;
    if (unit == u'\n') buffer[copied++] = L'\r';
    buffer[copied++] = static_cast<wchar_t>(unit);
  }
  buffer[copied] = L'\0';
  return static_cast<LRESULT>(copied);
}

}  // namespace yanzhou::ui
