// The memo's keyboard, mouse, wheel and scroll-bar handling: Windows's messages turned into the
// memo editor's calls.
#include "ui/windows/memo.h"
// windowsx.h builds on windows.h, which the memo's header brings
#include <windowsx.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "platform/text.h"
#include "ui/windows/memo_clipboard.h"

namespace yanzhou::ui {
namespace {

using forms::MemoAction;
using forms::MemoKey;
using platform::IsHighSurrogate;
using platform::IsLowSurrogate;

// While a drag rests outside the box, the view scrolls this often.
constexpr UINT kAutoScrollMilliseconds = 50;

// Windows's names of the keys of the memo's key table.
constexpr std::pair<WPARAM, MemoKey> kKeys[] = {
    {VK_LEFT, MemoKey::Left},
    {VK_RIGHT, MemoKey::Right},
    {VK_UP, MemoKey::Up},
    {VK_DOWN, MemoKey::Down},
    {VK_HOME, MemoKey::Home},
    {VK_END, MemoKey::End},
    {VK_PRIOR, MemoKey::PageUp},
    {VK_NEXT, MemoKey::PageDown},
    {VK_BACK, MemoKey::Backspace},
    {VK_DELETE, MemoKey::Delete},
    {VK_INSERT, MemoKey::Insert},
    {VK_RETURN, MemoKey::Enter},
    {'A', MemoKey::A},
    {'C', MemoKey::C},
    {'V', MemoKey::V},
    {'X', MemoKey::X},
    {'Y', MemoKey::Y},
    {'Z', MemoKey::Z},
};

std::optional<MemoKey> KeyOf(WPARAM key) {
  for (const auto& [windowsKey, memoKey] : kKeys) {
    if (windowsKey == key) return memoKey;
  }
  return std::nullopt;
}

// The modifiers held as the thread's keyboard had them when the key came.
forms::MemoModifiers HeldModifiers() {
  forms::MemoModifiers held = forms::kNoModifier;
  if (GetKeyState(VK_SHIFT) < 0) held |= forms::kShift;
  if (GetKeyState(VK_CONTROL) < 0) held |= forms::kControl;
  if (GetKeyState(VK_MENU) < 0) held |= forms::kAlt;
  return held;
}

// Enter and Backspace act when their characters come, as in an edit control, so that a
// character the program sends does what the key does.
bool ComesAsCharacter(WPARAM key, forms::MemoModifiers modifiers) {
  return key == VK_RETURN || (key == VK_BACK && (modifiers & (forms::kControl | forms::kAlt)) == 0);
}

}  // namespace

std::optional<LRESULT> Memo::OnInputMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_GETDLGCODE:
      return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS | DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:  // Alt+Backspace
      if (OnKey(wParam)) return 0;
      return std::nullopt;
    case WM_CHAR:
      OnCharacter(static_cast<wchar_t>(wParam));
      return 0;
    case WM_SYSCHAR:
      if (wParam == L'\b') return 0;  // Alt+Backspace undid already
      return std::nullopt;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      OnButtonDown(lParam, wParam, message == WM_LBUTTONDBLCLK);
      return 0;
    case WM_MOUSEMOVE:
      OnPointerMove(lParam);
      return 0;
    case WM_LBUTTONUP:
      if (dragging_) ReleaseCapture();
      EndDrag();
      return 0;
    case WM_CAPTURECHANGED:
      EndDrag();
      return 0;
    case WM_TIMER:
      if (wParam != kAutoScrollTimer) return std::nullopt;
      OnAutoScrollTick();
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
    case WM_VSCROLL:
      OnScrollBar(SB_VERT, LOWORD(wParam));
      return 0;
    case WM_HSCROLL:
      OnScrollBar(SB_HORZ, LOWORD(wParam));
      return 0;
    case WM_IME_STARTCOMPOSITION:
    case WM_IME_COMPOSITION:
      PlaceComposition();
      return std::nullopt;  // the system composes in its window
    default:
      return std::nullopt;
  }
}

// The keys of the key table with the modifiers held; the others are the window's or come back
// as characters.
bool Memo::OnKey(WPARAM key) {
  const std::optional<MemoKey> memoKey = KeyOf(key);
  const forms::MemoModifiers modifiers = HeldModifiers();
  if (!memoKey || ComesAsCharacter(key, modifiers)) return false;
  const std::optional<forms::MemoCommand> command = forms::CommandForKey(*memoKey, modifiers);
  if (!command) return false;
  Carry(*command);
  return true;
}

void Memo::Carry(forms::MemoCommand command) {
  switch (command.action) {
    case MemoAction::Cut:
      Cut();
      break;
    case MemoAction::Copy:
      Copy();
      break;
    case MemoAction::Paste:
      Paste();
      break;
    default:
      Do([&] { editor_.Run(command); });
      break;
  }
}

// Typed characters and the composed text an input method sends, Enter and Backspace. The
// control characters that Ctrl with a letter gives came as keys first, and Tab belongs to the
// window: no other control character is typed. A character past the basic plane comes in two
// halves.
void Memo::OnCharacter(wchar_t character) {
  if (character == L'\r' || character == L'\b') {
    pendingHigh_ = 0;
    const forms::MemoModifiers modifiers = HeldModifiers();
    if ((modifiers & (forms::kControl | forms::kAlt)) != 0) return;  // the key acted already
    const MemoKey key = character == L'\r' ? MemoKey::Enter : MemoKey::Backspace;
    if (const auto command = forms::CommandForKey(key, modifiers)) Carry(*command);
    return;
  }
  if (IsHighSurrogate(character)) {
    pendingHigh_ = character;
    return;
  }
  std::u16string typed;
  if (IsLowSurrogate(character) && pendingHigh_ != 0) typed += static_cast<char16_t>(pendingHigh_);
  pendingHigh_ = 0;
  if (character < 0x20 || character == 0x7F) return;
  typed += static_cast<char16_t>(character);
  Do([&] { editor_.Type(typed); });
}

// A press soon after a double-click, and near it, is the third click of a triple-click. The
// box keeps the pointer until the button is let go, so that a drag goes on outside it.
void Memo::OnButtonDown(LPARAM at, WPARAM keys, bool twice) {
  SetFocus(window_);
  SetCapture(window_);
  dragging_ = true;
  const POINT point{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
  const auto now = static_cast<DWORD>(GetMessageTime());
  forms::MemoClick click = forms::MemoClick::Single;
  if (twice) {
    click = forms::MemoClick::Double;
    doubleClickTime_ = now;
    doubleClickAt_ = point;
  } else if (doubleClickTime_ != 0 && now - doubleClickTime_ <= GetDoubleClickTime() &&
             std::abs(point.x - doubleClickAt_.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
             std::abs(point.y - doubleClickAt_.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2) {
    click = forms::MemoClick::Triple;
    doubleClickTime_ = 0;
  }
  const bool extend = click == forms::MemoClick::Single && (keys & MK_SHIFT) != 0;
  Do([&] { editor_.Press(TextPoint(at), click, extend); });
  pressedAt_ = point;
}

// While the pointer is outside the text area with the button held, a timer goes on scrolling
// after it.
void Memo::OnPointerMove(LPARAM at) {
  if (!dragging_) return;
  if (editor_.PressedOnSelection()) {
    if (!LeftPressPlace(at)) return;
    dragging_ = false;  // the system's drag loop takes the mouse from here
    KillTimer(window_, kAutoScrollTimer);
    ReleaseCapture();
    DragSelectionOut();
    return;
  }
  Do([&] { editor_.DragTo(TextPoint(at)); });
  if (editor_.PointerOutside()) {
    SetTimer(window_, kAutoScrollTimer, kAutoScrollMilliseconds, nullptr);
  } else {
    KillTimer(window_, kAutoScrollTimer);
  }
}

// A press on the selection that dragged nothing puts the caret there when it is let go.
void Memo::EndDrag() {
  if (!dragging_) return;
  dragging_ = false;
  Do([&] { editor_.Release(); });
  KillTimer(window_, kAutoScrollTimer);
}

void Memo::OnAutoScrollTick() {
  Do([&] {
    if (!editor_.AutoScroll()) KillTimer(window_, kAutoScrollTimer);
  });
}

// As many lines per notch as the system says, a page for "one screen at a time".
void Memo::OnWheel(int delta) {
  UINT perNotch = 3;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &perNotch, 0);
  wheelDelta_ += delta;
  const int notches = wheelDelta_ / WHEEL_DELTA;
  wheelDelta_ -= notches * WHEEL_DELTA;
  if (notches == 0) return;
  doubleClickTime_ = 0;  // a click after the view moved is on other text: no third click
  const MemoPosition lines =
      perNotch == WHEEL_PAGESCROLL ? editor_.PageLines() : static_cast<MemoPosition>(perNotch);
  Do([&] { editor_.ScrollTo(editor_.TopLine() - notches * lines, editor_.ScrollX()); });
}

// Down by lines and pages, sideways by a line's height and the text area's width.
void Memo::OnScrollBar(int bar, WORD request) {
  const bool down = bar == SB_VERT;
  const RECT area = TextArea();
  const double line = down ? 1.0 : surface_.LineHeight();
  const double page = down ? static_cast<double>(editor_.PageLines())
                           : static_cast<double>(std::max<LONG>(1, area.right - area.left));
  const double last = down ? static_cast<double>(editor_.LastTopLine()) : editor_.LastScrollX();
  double value = down ? static_cast<double>(editor_.TopLine()) : editor_.ScrollX();
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_TRACKPOS;
  switch (request) {
    case SB_LINEUP:
      value -= line;
      break;
    case SB_LINEDOWN:
      value += line;
      break;
    case SB_PAGEUP:
      value -= page;
      break;
    case SB_PAGEDOWN:
      value += page;
      break;
    case SB_TOP:
      value = 0;
      break;
    case SB_BOTTOM:
      value = last;
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      if (GetScrollInfo(window_, bar, &info)) value = info.nTrackPos;
      break;
    default:
      return;
  }
  doubleClickTime_ = 0;
  Do([&] {
    if (down) {
      editor_.ScrollTo(static_cast<MemoPosition>(value), editor_.ScrollX());
    } else {
      editor_.ScrollTo(editor_.TopLine(), value);
    }
  });
}

bool Memo::Copy() {
  return editor_.HasSelection() &&
         PutOnClipboard(window_, forms::MemoDocument::WithCrLf(editor_.SelectedText()));
}

// What the clipboard did not take stays in the box.
void Memo::Cut() {
  if (editor_.IsReadOnly() || !editor_.HasSelection()) return;
  if (Copy()) Do([&] { editor_.DeleteSelection(); });
}

void Memo::Paste() {
  if (editor_.IsReadOnly()) return;
  if (const std::optional<std::u16string> text = TextOnClipboard(window_)) {
    Do([&] { editor_.Paste(*text); });
  }
}

}  // namespace yanzhou::ui
