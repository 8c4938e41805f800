// The memo on the screen: the lines the editor says are visible, the system caret, the input
// method's composition window and the scroll bars.
#include "ui/windows/memo.h"
// imm.h and windowsx.h build on windows.h, which the memo's header brings
#include <imm.h>
#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "ui/windows/memo_shaped.h"

namespace yanzhou::ui {
namespace {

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

// A picture of the box in memory, drawn into and then put on the screen in one go, so that
// typing does not flicker. It is drawn on the surface's own context, where the shaped pieces
// were laid out: Uniscribe draws a layout only on the context it was made on.
class MemoryPicture {
 public:
  MemoryPicture(HDC screen, HDC context, int width, int height)
      : context_(context),
        bitmap_(CreateCompatibleBitmap(screen, width, height)),
        bitmapIn_(std::in_place, context_, bitmap_) {}
  MemoryPicture(const MemoryPicture&) = delete;
  MemoryPicture& operator=(const MemoryPicture&) = delete;
  ~MemoryPicture() {
    bitmapIn_.reset();
    DeleteObject(bitmap_);
  }
  HDC Context() const { return context_; }

 private:
  HDC context_;
  HBITMAP bitmap_;
  std::optional<Selected> bitmapIn_;
};

int Pixel(double x) {
  return static_cast<int>(std::lround(x));
}

}  // namespace

int Memo::Margin() const {
  return MulDiv(kMarginAt96Dpi, static_cast<int>(GetDpiForWindow(window_)), 96);
}

RECT Memo::TextArea() const {
  RECT client{};
  GetClientRect(window_, &client);
  const int margin = Margin();
  return {margin, 0, std::max<LONG>(margin, client.right - margin), client.bottom};
}

forms::MemoPoint Memo::TextPoint(LPARAM at) const {
  const RECT area = TextArea();
  return {static_cast<double>(GET_X_LPARAM(at) - area.left),
          static_cast<double>(GET_Y_LPARAM(at) - area.top)};
}

void Memo::TakeViewSize() {
  const RECT area = TextArea();
  editor_.SetViewSize(area.right - area.left, area.bottom - area.top);
}

// The colours are the parent's, asked as an edit control asks them (a read-only box as a
// static one). Only the text area is drawn into: a character scrolled half out of it is cut at
// its edge, not drawn over the margin and the frame.
void Memo::Paint(HDC target, const RECT& exposed) {
  RECT client{};
  GetClientRect(window_, &client);
  if (client.right <= 0 || client.bottom <= 0) return;
  const MemoryPicture picture(target, surface_.Context(), client.right, client.bottom);
  HDC context = picture.Context();
  const Selected fontIn(context, surface_.FontToDraw());
  SetTextColor(context, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(context, GetSysColor(COLOR_WINDOW));
  const bool grey = editor_.IsReadOnly() || !IsWindowEnabled(window_);
  auto brush = reinterpret_cast<HBRUSH>(
      SendMessageW(GetParent(window_), grey ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT,
                   reinterpret_cast<WPARAM>(context), reinterpret_cast<LPARAM>(window_)));
  if (brush == nullptr) brush = GetSysColorBrush(grey ? COLOR_BTNFACE : COLOR_WINDOW);
  FillRect(context, &client, brush);
  SetBkMode(context, TRANSPARENT);

  const RECT area = TextArea();
  RECT inText{};
  if (IntersectRect(&inText, &exposed, &area)) {
    IntersectClipRect(context, inText.left, inText.top, inText.right, inText.bottom);
    const forms::MemoPoint topLeft{static_cast<double>(inText.left - area.left),
                                   static_cast<double>(inText.top - area.top)};
    const forms::MemoPoint bottomRight{static_cast<double>(inText.right - area.left),
                                       static_cast<double>(inText.bottom - area.top)};
    for (const forms::MemoVisibleLine& line : editor_.VisibleLinesIn(topLeft, bottomRight)) {
      PaintLine(context, area, line);
    }
    PaintDropCaret(context, area);
    SelectClipRgn(context, nullptr);
  }
  BitBlt(target, exposed.left, exposed.top, exposed.right - exposed.left,
         exposed.bottom - exposed.top, context, exposed.left, exposed.top, SRCCOPY);
}

// Where dragged text would go: a line like the caret, one pixel wide.
void Memo::PaintDropCaret(HDC context, const RECT& area) {
  if (!editor_.HasDropCaret()) return;
  const forms::MemoPoint at = editor_.PointOf(editor_.DropCaret());
  const int left = area.left + static_cast<int>(std::floor(at.x)) - 1;
  const int top = area.top + static_cast<int>(std::floor(at.y));
  const RECT caret{left, top, left + 1, top + surface_.PixelLineHeight()};
  FillRect(context, &caret, GetSysColorBrush(COLOR_WINDOWTEXT));
}

// Each cluster at the place the editor gave it, the selected ones on the highlight. Runs of
// single units go to GDI in one call with their widths; a surrogate pair or a character with
// its combining marks is drawn on its own, for GDI to place its parts. A tab is only room. A
// shaped piece is drawn by Uniscribe, which highlights its selected glyphs itself.
void Memo::PaintLine(HDC context, const RECT& area, const forms::MemoVisibleLine& line) {
  const std::u16string_view text = editor_.Document().LineText(line.line);
  const int top = area.top + Pixel(line.top);
  const int bottom = top + surface_.PixelLineHeight();
  const COLORREF normal = GetTextColor(context);
  const COLORREF highlighted = GetSysColor(COLOR_HIGHLIGHTTEXT);
  std::wstring run;
  std::vector<int> widths;
  int runLeft = 0;
  bool runSelected = false;
  const auto draw = [&](int left, const wchar_t* units, std::size_t count, const int* advances) {
    SetTextColor(context, runSelected ? highlighted : normal);
    ExtTextOutW(context, left, top, 0, nullptr, units, static_cast<UINT>(count), advances);
  };
  const auto flush = [&] {
    if (!run.empty()) draw(runLeft, run.data(), run.size(), widths.data());
    run.clear();
    widths.clear();
  };
  double x = area.left + line.left;
  auto shaped = line.shaped.begin();
  for (const forms::MemoCluster& cluster : line.clusters) {
    const MemoPosition position = line.lineStart + static_cast<MemoPosition>(cluster.position);
    if (cluster.shaped) {
      flush();
      const auto inSpan = [&](MemoPosition at) {
        return static_cast<int>(
            std::clamp<MemoPosition>(at - position, 0, static_cast<MemoPosition>(cluster.length)));
      };
      SetTextColor(context, normal);
      static_cast<const GdiShapedRun&>(*(shaped++)->run)
          .Draw(Pixel(x), top, inSpan(editor_.SelectionStart()), inSpan(editor_.SelectionEnd()));
      x += cluster.width;
      continue;
    }
    const bool selected = position >= editor_.SelectionStart() && position < editor_.SelectionEnd();
    const int left = Pixel(x);
    const int right = Pixel(x + cluster.width);
    if (selected) {
      const RECT highlight{left, top, right, bottom};
      FillRect(context, &highlight, GetSysColorBrush(COLOR_HIGHLIGHT));
    }
    const char16_t first = text[cluster.position];
    if (selected != runSelected || cluster.length != 1 || first == u'\t') flush();
    runSelected = selected;
    const auto* units = reinterpret_cast<const wchar_t*>(text.data() + cluster.position);
    if (first == u'\t') {
      // room only
    } else if (cluster.length == 1) {
      if (run.empty()) runLeft = left;
      run += static_cast<wchar_t>(first);
      widths.push_back(right - left);
    } else {
      draw(left, units, cluster.length, nullptr);
    }
    x += cluster.width;
  }
  flush();
  SetTextColor(context, normal);
}

// The system caret, which magnifiers and screen readers follow: one device pixel wide, as high
// as a line.
void Memo::StartCaret() {
  if (caretCreated_) DestroyCaret();
  caretCreated_ = CreateCaret(window_, nullptr, 1, surface_.PixelLineHeight()) != FALSE;
  caretShown_ = false;
  caretAt_ = {-1, -1};
  ShowCaretAt();
}

// On the device pixel just left of the caret's place, so that it never covers the next
// character's first stroke; hidden while the view is scrolled away from it. Whoever follows
// the caret hears of each move.
void Memo::ShowCaretAt() {
  if (!caretCreated_ || GetFocus() != window_) return;
  const RECT area = TextArea();
  const forms::MemoPoint at = editor_.PointOf(editor_.Caret());
  const POINT place{area.left + static_cast<int>(std::floor(at.x)) - 1,
                    area.top + static_cast<int>(std::floor(at.y))};
  const bool inView =
      at.x >= 0 && at.x <= area.right - area.left && at.y >= 0 && at.y < area.bottom - area.top;
  if (place.x != caretAt_.x || place.y != caretAt_.y) {
    SetCaretPos(place.x, place.y);
    caretAt_ = place;
    NotifyWinEvent(EVENT_OBJECT_LOCATIONCHANGE, window_, OBJID_CARET, CHILDID_SELF);
  }
  if (inView && !caretShown_) ShowCaret(window_);
  if (!inView && caretShown_) HideCaret(window_);
  caretShown_ = inView;
}

// Scroll bars, where the box has them, show the view's place: lines down, pixels sideways.
// They stay when there is nothing to scroll, so that the text area keeps its size.
void Memo::ShowScrollBars() {
  const LONG_PTR style = GetWindowLongPtrW(window_, GWL_STYLE);
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  if ((style & WS_VSCROLL) != 0) {
    const auto page = static_cast<int>(editor_.PageLines());
    info.nMax = static_cast<int>(editor_.LastTopLine()) + page - 1;
    info.nPage = static_cast<UINT>(page);
    info.nPos = static_cast<int>(editor_.TopLine());
    SetScrollInfo(window_, SB_VERT, &info, TRUE);
  }
  if ((style & WS_HSCROLL) != 0) {
    const RECT area = TextArea();
    const int width = std::max<int>(1, area.right - area.left);
    info.nMax = static_cast<int>(editor_.LastScrollX()) + width - 1;
    info.nPage = static_cast<UINT>(width);
    info.nPos = Pixel(editor_.ScrollX());
    SetScrollInfo(window_, SB_HORZ, &info, TRUE);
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
  if (surface_.Font() != nullptr && GetObjectW(surface_.Font(), sizeof font, &font) != 0) {
    ImmSetCompositionFontW(context, &font);
  }
  ImmReleaseContext(window_, context);
}

}  // namespace yanzhou::ui
