#pragma once

#include <windows.h>

#include <functional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "forms/form_layout.h"
#include "ui/windows/gdi_object.h"

namespace yanzhou::ui::testing {

inline constexpr int kMemoId = 7;

// A top-level window holding one memo at (10, 10), which it hands the keyboard whenever it is
// activated, as a form hands it to its first control; it counts the memo's EN_CHANGE
// notifications. It comes up as the foreground window.
class MemoHost {
 public:
  // By default as big as the main window's memos.
  explicit MemoHost(DWORD memoStyle = 0, SIZE memoSize = {forms::layout::form1::kMemo1.width,
                                                          forms::layout::form1::kMemo1.height});
  MemoHost(const MemoHost&) = delete;
  MemoHost& operator=(const MemoHost&) = delete;
  ~MemoHost();

  HWND Memo() const { return memo_; }
  HFONT Font() const { return font_.get(); }
  int LineHeight() const;
  // How wide a text is in the memo's font, and how wide its characters are one by one, as
  // the memo places them.
  int WidthOf(const std::wstring& text) const;
  int SumOfWidths(const std::wstring& text) const;
  // Whether the memo has the keyboard, once the activation has come through.
  [[nodiscard]] bool HasKeyboard() const;

  int changes = 0;

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  GdiObject<HFONT> font_;
  HWND parent_ = nullptr;
  HWND memo_ = nullptr;
};

// Which of Shift, Ctrl and Alt a key is pressed with.
enum Held : unsigned { kAlone = 0, kShift = 1, kCtrl = 2, kAlt = 4 };

// A key pressed and let go through the system's input queue, with modifiers held.
struct Key {
  WORD code;
  unsigned held = kAlone;
};

// A key, or characters typed as a keyboard or an input method types them.
using Stroke = std::variant<Key, std::wstring>;

void Press(const std::vector<Stroke>& strokes);

// The pointer through the system's input queue, at a point of a window's client area.
void MovePointer(HWND window, POINT at);
void PressButton(HWND window, POINT at);
void ReleaseButton(HWND window, POINT at);
void Click(HWND window, POINT at);

// Runs the message loop until `done` holds, for at most a few seconds; false if it did not.
[[nodiscard]] bool Reaches(const std::function<bool()>& done);

struct Selection {
  DWORD start;
  DWORD end;
  bool operator==(const Selection&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Selection& selection);
Selection SelectionOf(HWND memo);

std::wstring ClipboardText();
void SetClipboardText(const std::wstring& text);

// The memo as it paints itself (WM_PRINTCLIENT), pixel by pixel; or a blank picture of a size,
// for the platform's own text drawing to be compared with it.
class MemoPicture {
 public:
  explicit MemoPicture(HWND memo);
  explicit MemoPicture(SIZE size);
  MemoPicture(const MemoPicture&) = delete;
  MemoPicture& operator=(const MemoPicture&) = delete;
  ~MemoPicture();

  HDC Context() const { return context_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  COLORREF At(int x, int y) const;
  // Whether a column holds any pixel other than `background`.
  bool ColumnHasInk(int x, COLORREF background) const;

 private:
  int width_ = 0;
  int height_ = 0;
  HDC context_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
  const DWORD* pixels_ = nullptr;
};

}  // namespace yanzhou::ui::testing
