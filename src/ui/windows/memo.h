#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>

#include "forms/memo_document.h"
#include "ui/windows/memo_glyphs.h"

namespace yanzhou::ui {

// A multi-line text box that never wraps and has no scroll bars: each line is as long as its
// text, and the view follows the caret both ways. Only the visible lines, and of each only the
// visible part, are measured and drawn, so a text of 100000 characters is taken in, shown and
// edited as fast as a short one. Towards the program it answers as a multi-line edit control
// does: its text with CR LF between lines (WM_SETTEXT, WM_GETTEXT, WM_GETTEXTLENGTH), the
// read-only switch (EM_SETREADONLY, ES_READONLY), the selection (EM_SETSEL, EM_GETSEL,
// EM_REPLACESEL, counted with CR LF as two units), the font, the clipboard and undo messages,
// and EN_CHANGE to its parent on every change of the text, typed or set.
HWND CreateMemo(HWND parent, int id, DWORD style, DWORD exStyle);

// The memo's window class, registered by CreateMemo.
inline constexpr wchar_t kMemoClassName[] = L"YanzhouMemo";

using forms::MemoPosition;

class Memo {
 public:
  explicit Memo(HWND window, DWORD style);
  Memo(const Memo&) = delete;
  Memo& operator=(const Memo&) = delete;

  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

  // Text and selection, in the document's positions ('\n' between lines).
  MemoPosition SelectionStart() const { return std::min(caret_, anchor_); }
  MemoPosition SelectionEnd() const { return std::max(caret_, anchor_); }
  bool HasSelection() const { return caret_ != anchor_; }
  void SetText(std::u16string_view text);
  LRESULT CopyText(wchar_t* buffer, std::size_t capacity) const;
  MemoPosition Outside(MemoPosition position) const;  // counted with CR LF as two
  MemoPosition Inside(MemoPosition position) const;
  void SetSelection(LPARAM anchor, LPARAM caret);
  void Edit(MemoPosition from, MemoPosition length, std::u16string_view text,
            forms::MemoDocument::EditKind kind);
  void Type(std::u16string_view text);
  void DeleteSelection();
  void DeleteTowards(MemoPosition other);
  void Undo();
  void Redo();
  void TextChanged();
  void PlaceCaret(MemoPosition caret, MemoPosition anchor, bool keepGoal = false);
  void SetReadOnly(bool readOnly);

  // Moves.
  MemoPosition NextCharacter(MemoPosition position) const;
  std::size_t NextInLine(MemoPosition lineStart, std::size_t at) const;
  MemoPosition WordEnd(MemoPosition position) const;
  MemoPosition WordStart(MemoPosition position) const;
  MemoPosition PositionInLine(MemoPosition line, int x);
  MemoPosition PositionAt(POINT point);

  // Geometry: lines from the top, the text kMargin right of the left edge, scrolled by whole
  // lines downwards and by pixels sideways.
  MemoGlyphs& Glyphs();
  int XInLine(MemoPosition position);
  int VisibleLines();
  int Margin() const;
  int TextWidth();
  void EnsureCaretVisible();
  void StartCaret();
  void ShowCaretAt();
  void ScrollLines(MemoPosition lines);
  void Paint(HDC context, const RECT& area);
  void PaintLine(HDC context, MemoPosition line, int top, int width);

  // Input.
  bool OnKey(WPARAM key);
  bool Move(WPARAM key, bool control, bool shift);
  void OnCharacter(wchar_t character);
  void OnMouseDown(LPARAM at, WPARAM keys);
  void SelectWordAt(LPARAM at);
  void OnWheel(int delta);
  void ShowContextMenu(LPARAM at);
  void PlaceComposition();
  // Whether the clipboard took the selection.
  bool Copy() const;
  void Cut();
  void Paste();

  HWND window_;
  forms::MemoDocument document_;
  HFONT font_ = nullptr;                // the parent's; the memo only uses it
  std::unique_ptr<MemoGlyphs> glyphs_;  // measured when first needed, again after WM_SETFONT
  MemoPosition caret_ = 0;
  MemoPosition anchor_ = 0;
  int goalX_ = 0;  // where vertical moves aim, kept across short lines
  MemoPosition topLine_ = 0;
  int scrollX_ = 0;
  int wheelDelta_ = 0;  // the part of a wheel notch not yet scrolled
  bool readOnly_ = false;
  bool selecting_ = false;
};

}  // namespace yanzhou::ui
