// What of the memo is on the screen: the view's place in the text, the caret, the painting.
#include <algorithm>
#include <string>
#include <vector>

#include "ui/windows/memo.h"

namespace yanzhou::ui {
namespace {

constexpr int kCaretWidth = 1;
constexpr int kMarginAt96Dpi = 2;

// One GDI object selected into a context for a while.
class Selected {
 public:
  Selected(HDC context, HGDIOBJ object)
      : context_(context), previous_(SelectObject(context, object)) {}
  Selected(const Selected&) = delete;
  Selected& operator=(const Selected&) = delete;
  ~Selected() { SelectObject(context_, previous_); }

 private:
  HDC context_;
  HGDIOBJ previous_;
};

// The part of a line that is drawn: its characters (a tab as a space) and their widths.
struct VisibleRun {
  std::size_t first = 0;  // in the line
  int x = 0;              // of the first character, from the line's start
  std::u16string units;
  std::vector<int> widths;
};

}  // namespace

MemoGlyphs& Memo::Glyphs() {
  if (!glyphs_) glyphs_ = std::make_unique<MemoGlyphs>(font_);
  return *glyphs_;
}

int Memo::Margin() const {
  return MulDiv(kMarginAt96Dpi, static_cast<int>(GetDpiForWindow(window_)), 96);
}

// The x of a position from its line's start, added up character by character: no layout.
int Memo::XInLine(MemoPosition position) {
  const MemoPosition line = document_.LineOf(position);
  const std::u16string_view text = document_.LineText(line);
  const auto end = static_cast<std::size_t>(position - document_.LineStart(line));
  MemoGlyphs& glyphs = Glyphs();
  int x = 0;
  for (std::size_t at = 0; at < end; ++at) x += glyphs.WidthAt(text, at, x);
  return x;
}

// The next character's place in the line that starts at `lineStart`: a line never ends inside a
// surrogate pair, so the document's step serves.
std::size_t Memo::NextInLine(MemoPosition lineStart, std::size_t at) const {
  return static_cast<std::size_t>(
      document_.NextCharacter(lineStart + static_cast<MemoPosition>(at)) - lineStart);
}

MemoPosition Memo::PositionInLine(MemoPosition line, int x) {
  const std::u16string_view text = document_.LineText(line);
  const MemoPosition start = document_.LineStart(line);
  MemoGlyphs& glyphs = Glyphs();
  int left = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    const int width = glyphs.WidthAt(text, at, left);
    if (x < left + width / 2) break;
    left += width;
    at = NextInLine(start, at);
  }
  return start + static_cast<MemoPosition>(at);
}

MemoPosition Memo::PositionAt(POINT point) {
  const int lineHeight = Glyphs().LineHeight();
  const int row = point.y >= 0 ? point.y / lineHeight : -1 - (-point.y - 1) / lineHeight;
  const MemoPosition line = std::clamp<MemoPosition>(topLine_ + row, 0, document_.LineCount() - 1);
  return PositionInLine(line, point.x - Margin() + scrollX_);
}

int Memo::VisibleLines() {
  RECT client{};
  GetClientRect(window_, &client);
  return std::max(1, static_cast<int>(client.bottom) / Glyphs().LineHeight());
}

int Memo::TextWidth() {
  RECT client{};
  GetClientRect(window_, &client);
  return std::max(1, static_cast<int>(client.right) - 2 * Margin());
}

// Sideways the view jumps by a quarter of its width at a time, so that typing at the end of a
// long line does not move the whole view with every character.
void Memo::EnsureCaretVisible() {
  const MemoPosition line = document_.LineOf(caret_);
  const int visible = VisibleLines();
  const MemoPosition top = topLine_;
  if (line < topLine_) topLine_ = line;
  if (line >= topLine_ + visible) topLine_ = line - visible + 1;

  const int scrolled = scrollX_;
  const int width = TextWidth();
  const int x = XInLine(caret_);
  if (x < scrollX_) scrollX_ = std::max(0, x - width / 4);
  if (x + kCaretWidth > scrollX_ + width) scrollX_ = x + kCaretWidth - width * 3 / 4;
  if (top != topLine_ || scrolled != scrollX_) InvalidateRect(window_, nullptr, FALSE);
  ShowCaretAt();
}

void Memo::StartCaret() {
  CreateCaret(window_, nullptr, kCaretWidth, Glyphs().LineHeight());
  ShowCaretAt();
  ShowCaret(window_);
}

void Memo::ShowCaretAt() {
  if (GetFocus() != window_) return;
  const MemoPosition line = document_.LineOf(caret_);
  const auto row = static_cast<int>(line - topLine_);
  SetCaretPos(Margin() + XInLine(caret_) - scrollX_, row * Glyphs().LineHeight());
}

void Memo::ScrollLines(MemoPosition lines) {
  const MemoPosition last = std::max<MemoPosition>(0, document_.LineCount() - VisibleLines());
  const MemoPosition top = std::clamp<MemoPosition>(topLine_ + lines, 0, last);
  if (top == topLine_) return;
  topLine_ = top;
  InvalidateRect(window_, nullptr, FALSE);
  ShowCaretAt();
}

// Into a picture of the box first, then onto the screen: no flicker while typing. The colours
// are the parent's, asked as an edit control asks them (a read-only box as a static one).
void Memo::Paint(HDC target, const RECT& area) {
  RECT client{};
  GetClientRect(window_, &client);
  if (client.right <= 0 || client.bottom <= 0) return;
  HDC context = CreateCompatibleDC(target);
  HBITMAP picture = CreateCompatibleBitmap(target, client.right, client.bottom);
  {
    const Selected pictureIn(context, picture);
    const Selected fontIn(context, font_ != nullptr ? font_ : GetStockObject(SYSTEM_FONT));
    SetTextColor(context, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(context, GetSysColor(COLOR_WINDOW));
    const bool grey = readOnly_ || !IsWindowEnabled(window_);
    auto brush = reinterpret_cast<HBRUSH>(
        SendMessageW(GetParent(window_), grey ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT,
                     reinterpret_cast<WPARAM>(context), reinterpret_cast<LPARAM>(window_)));
    if (brush == nullptr) brush = GetSysColorBrush(grey ? COLOR_BTNFACE : COLOR_WINDOW);
    FillRect(context, &client, brush);
    SetBkMode(context, TRANSPARENT);
    const int lineHeight = Glyphs().LineHeight();
    for (MemoPosition line = topLine_; line < document_.LineCount(); ++line) {
      const int top = static_cast<int>(line - topLine_) * lineHeight;
      if (top >= area.bottom) break;
      if (top + lineHeight > area.top) PaintLine(context, line, top, client.right);
    }
    BitBlt(target, area.left, area.top, area.right - area.left, area.bottom - area.top, context,
           area.left, area.top, SRCCOPY);
  }
  DeleteObject(picture);
  DeleteDC(context);
}

// Only the characters between the box's edges are measured and drawn, each at the place the
// memo gave it, with the selected ones on the highlight.
void Memo::PaintLine(HDC context, MemoPosition line, int top, int width) {
  const std::u16string_view text = document_.LineText(line);
  const MemoPosition start = document_.LineStart(line);
  const int left = Margin() - scrollX_;
  MemoGlyphs& glyphs = Glyphs();

  VisibleRun run;
  std::size_t at = 0;
  int x = 0;
  while (at < text.size()) {
    const int advance = glyphs.WidthAt(text, at, x);
    if (left + x + advance > 0) break;
    x += advance;
    at = NextInLine(start, at);
  }
  run.first = at;
  run.x = x;
  for (; at < text.size() && left + x < width; ++at) {
    const int advance = glyphs.WidthAt(text, at, x);
    run.units += text[at] == u'\t' ? u' ' : text[at];
    run.widths.push_back(advance);
    x += advance;
  }

  const COLORREF textColour = GetTextColor(context);
  const auto selectedFrom = static_cast<std::size_t>(
      std::clamp<MemoPosition>(SelectionStart() - start - static_cast<MemoPosition>(run.first), 0,
                               static_cast<MemoPosition>(run.units.size())));
  const auto selectedTo = static_cast<std::size_t>(
      std::clamp<MemoPosition>(SelectionEnd() - start - static_cast<MemoPosition>(run.first), 0,
                               static_cast<MemoPosition>(run.units.size())));
  const std::size_t bounds[4]{0, selectedFrom, selectedTo, run.units.size()};
  int segmentX = left + run.x;
  for (int segment = 0; segment < 3; ++segment) {
    const std::size_t from = bounds[segment];
    const std::size_t count = bounds[segment + 1] - from;
    if (count == 0) continue;
    int segmentWidth = 0;
    for (std::size_t index = from; index < from + count; ++index) segmentWidth += run.widths[index];
    const bool selected = segment == 1;
    if (selected) {
      const RECT highlight{segmentX, top, segmentX + segmentWidth, top + glyphs.LineHeight()};
      FillRect(context, &highlight, GetSysColorBrush(COLOR_HIGHLIGHT));
    }
    SetTextColor(context, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : textColour);
    ExtTextOutW(context, segmentX, top, 0, nullptr,
                reinterpret_cast<const wchar_t*>(run.units.data() + from), static_cast<UINT>(count),
                run.widths.data() + from);
    segmentX += segmentWidth;
  }
  SetTextColor(context, textColour);
}

}  // namespace yanzhou::ui
