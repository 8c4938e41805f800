#pragma once

#include <ole2.h>
#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/memo_editor.h"
#include "forms/memo_text_units.h"
#include "ui/windows/memo_accessible.h"
#include "ui/windows/memo_surface.h"

namespace yanzhou::ui {

// A multi-line text box that never wraps: each line is as long as its text, and the view
// follows the caret both ways. The memo editor of the form layer holds the text, the caret and
// every move and edit; this window turns Windows's messages into its calls, draws the part of
// the text it says is visible, and keeps the clipboard, the input method and the system caret,
// which magnifiers and screen readers follow. A line of 100000 Chinese characters costs no
// more to show or edit than a line of eighty. Towards the program it answers as a multi-line
// edit control does: its text with CR LF between lines (WM_SETTEXT, WM_GETTEXT,
// WM_GETTEXTLENGTH), the read-only switch (EM_SETREADONLY, ES_READONLY), the selection
// (EM_SETSEL, EM_GETSEL, EM_REPLACESEL, counted with CR LF as two units), the font, the
// clipboard and undo messages, and EN_CHANGE to its parent on every change of the text, typed
// or set. With WS_HSCROLL or WS_VSCROLL it keeps those scroll bars in step with the view.
HWND CreateMemo(HWND parent, int id, DWORD style, DWORD exStyle);

// The memo's window class, registered by CreateMemo.
inline constexpr wchar_t kMemoClassName[] = L"YanzhouMemo";

using forms::MemoPosition;

class Memo {
 public:
  Memo(HWND window, DWORD style);
  Memo(const Memo&) = delete;
  Memo& operator=(const Memo&) = delete;

  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // The memo of a memo window; null for any other window.
  static Memo* Of(HWND window);

  // What screen readers read and do (memo_accessible_calls.cpp). Positions are the editor's,
  // a line break one unit.
  HWND Window() const { return window_; }
  const forms::MemoEditor& Editor() const { return editor_; }
  MemoAccessibility& Accessibility() { return accessibility_; }
  forms::MemoTextUnits TextUnits() const;
  // The text of the label that names the box: the nearest one above it.
  std::wstring LabelText() const;
  // Where the part of [from, to) that is in view stands on the screen, one rectangle a line.
  std::vector<RECT> RectanglesOnScreen(MemoPosition from, MemoPosition to);
  MemoPosition PositionAtScreenPoint(POINT screen);
  // Edits and moves a reader asks for, made as the user's: undo takes them back, and the
  // parent hears of every change.
  void SelectForReader(MemoPosition anchor, MemoPosition caret);
  bool ReplaceForReader(MemoPosition from, MemoPosition to, std::u16string_view text);
  void ScrollToShow(MemoPosition position);

 private:
  // The memo's timers.
  static constexpr UINT_PTR kAutoScrollTimer = 1;
  static constexpr UINT_PTR kMeasureAheadTimer = 2;

  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  std::optional<LRESULT> OnTextMessage(UINT message, WPARAM wParam, LPARAM lParam);
  std::optional<LRESULT> OnInputMessage(UINT message, WPARAM wParam, LPARAM lParam);

  // Runs editor calls, then shows what they changed: the picture, the caret, the scroll bars,
  // and EN_CHANGE to the parent when the text changed.
  void Do(const std::function<void()>& calls);
  void SetReadOnly(bool readOnly);
  void SetFont(HFONT font, bool redraw);
  // Positions as the program counts them, with CR LF as two units.
  MemoPosition Outside(MemoPosition position) const;
  MemoPosition Inside(MemoPosition position) const;
  LRESULT CopyText(wchar_t* buffer, std::size_t capacity) const;

  // Input.
  bool OnKey(WPARAM key);
  void OnCharacter(wchar_t character);
  void Carry(forms::MemoCommand command);
  void OnButtonDown(LPARAM at, WPARAM keys, bool twice);
  void OnPointerMove(LPARAM at);
  void EndDrag();
  void OnAutoScrollTick();
  void OnWheel(int delta);
  void OnScrollBar(int bar, WORD request);
  void ShowContextMenu(LPARAM at);
  void PlaceComposition();
  bool Copy();
  void Cut();
  void Paste();

  // Drag and drop, through OLE (memo_drag.cpp).
  friend class MemoDropTarget;
  void TakeDrops();
  void StopTakingDrops();
  DWORD DropEffect(DWORD keys, DWORD allowed) const;
  void ShowDropAt(POINTL screen, bool shown);
  DWORD DropAt(POINTL screen, const std::wstring& text, DWORD effect);
  bool LeftPressPlace(LPARAM at) const;
  void DragSelectionOut();
  void PaintDropCaret(HDC context, const RECT& area);

  // The screen: the text area is the client area less a margin left and right.
  int Margin() const;
  RECT TextArea() const;
  forms::MemoPoint TextPoint(LPARAM at) const;
  void TakeViewSize();
  void Paint(HDC target, const RECT& exposed);
  void PaintLine(HDC context, const RECT& area, const forms::MemoVisibleLine& line);
  void StartCaret();
  void ShowCaretAt();
  void ShowScrollBars();

  HWND window_;
  GdiMemoSurface surface_;
  WindowsCharacterClasses classes_;
  forms::MemoEditor editor_;
  wchar_t pendingHigh_ = 0;  // the first half of a surrogate pair typed in two characters
  bool caretCreated_ = false;
  bool caretShown_ = false;
  POINT caretAt_{-1, -1};
  int wheelDelta_ = 0;  // the part of a wheel notch not yet scrolled
  bool dragging_ = false;
  DWORD doubleClickTime_ = 0;  // when the last double-click came, for a third click
  POINT doubleClickAt_{};
  POINT pressedAt_{};                  // where a press on the selection may start a drag of it
  IDropTarget* dropTarget_ = nullptr;  // registered with OLE while the window lives
  bool draggingOut_ = false;           // this box's selection is being dragged
  MemoAccessibility accessibility_{*this};
};

}  // namespace yanzhou::ui
