// The memo's side of what screen readers read and do: its name, its places on the screen, and
// the edits and moves they ask for, each carried out as the user's own.
#include <algorithm>
#include <cmath>

#include "ui/windows/memo.h"

namespace yanzhou::ui {
namespace {

bool IsLabel(HWND window) {
  wchar_t name[16] = {};
  GetClassNameW(window, name, 16);
  return _wcsicmp(name, L"Static") == 0 && IsWindowVisible(window);
}

std::wstring TextOf(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

}  // namespace

forms::MemoTextUnits Memo::TextUnits() const {
  return forms::MemoTextUnits(editor_.Document(), editor_.Words(), editor_.PageLines());
}

// A form puts a box's label above it, reaching over some of its width; the nearest such label
// names it.
std::wstring Memo::LabelText() const {
  RECT box{};
  GetWindowRect(window_, &box);
  HWND best = nullptr;
  LONG bestBottom = LONG_MIN;
  for (HWND sibling = GetWindow(window_, GW_HWNDFIRST); sibling != nullptr;
       sibling = GetWindow(sibling, GW_HWNDNEXT)) {
    if (sibling == window_ || !IsLabel(sibling)) continue;
    RECT label{};
    GetWindowRect(sibling, &label);
    const bool above = label.bottom <= box.top;
    const bool overlaps = label.left < box.right && label.right > box.left;
    if (above && overlaps && label.bottom > bestBottom) {
      best = sibling;
      bestBottom = label.bottom;
    }
  }
  return best != nullptr ? TextOf(best) : std::wstring();
}

std::vector<RECT> Memo::RectanglesOnScreen(MemoPosition from, MemoPosition to) {
  const forms::MemoDocument& document = editor_.Document();
  from = std::clamp<MemoPosition>(from, 0, document.Size());
  to = std::clamp<MemoPosition>(to, from, document.Size());
  const RECT area = TextArea();
  const int lineHeight = surface_.PixelLineHeight();
  const MemoPosition firstShown = editor_.TopLine();
  const MemoPosition lastShown = firstShown + editor_.PageLines();
  std::vector<RECT> rectangles;
  const MemoPosition lastLine = std::min(document.LineOf(to), lastShown);
  for (MemoPosition line = std::max(document.LineOf(from), firstShown); line <= lastLine; ++line) {
    const MemoPosition start = std::max(from, document.LineStart(line));
    const MemoPosition end = std::min(to, document.LineEnd(line));
    const forms::MemoSpan span = editor_.SpanOf(start, end);
    const double right = end > start ? span.right : span.left + 1;
    RECT rectangle{area.left + static_cast<LONG>(std::floor(std::max(span.left, 0.0))),
                   area.top + static_cast<LONG>(span.top),
                   area.left + static_cast<LONG>(std::ceil(right)),
                   area.top + static_cast<LONG>(span.top) + lineHeight};
    rectangle.right = std::min(rectangle.right, area.right);
    if (rectangle.right <= rectangle.left || rectangle.top >= area.bottom) continue;
    MapWindowPoints(window_, nullptr, reinterpret_cast<POINT*>(&rectangle), 2);
    rectangles.push_back(rectangle);
  }
  return rectangles;
}

MemoPosition Memo::PositionAtScreenPoint(POINT screen) {
  ScreenToClient(window_, &screen);
  return editor_.PositionAt(TextPoint(MAKELPARAM(screen.x, screen.y)));
}

void Memo::SelectForReader(MemoPosition anchor, MemoPosition caret) {
  Do([&] { editor_.Select(anchor, caret); });
}

bool Memo::ReplaceForReader(MemoPosition from, MemoPosition to, std::u16string_view text) {
  if (editor_.IsReadOnly()) return false;
  if (to < from) std::swap(from, to);
  Do([&] { editor_.Replace(from, to - from, text, forms::MemoDocument::EditKind::Other); });
  return true;
}

// Where the position is out of view, the view goes to it as the caret's moves bring it.
void Memo::ScrollToShow(MemoPosition position) {
  const forms::MemoDocument& document = editor_.Document();
  position = std::clamp<MemoPosition>(position, 0, document.Size());
  const forms::MemoPoint at = editor_.PointOf(position);
  const RECT area = TextArea();
  const double width = area.right - area.left;
  const double height = area.bottom - area.top;
  if (at.x >= 0 && at.x < width && at.y >= 0 && at.y + surface_.LineHeight() <= height) return;
  Do([&] { editor_.ScrollTo(document.LineOf(position), editor_.ScrollX() + at.x - width / 4.0); });
}

}  // namespace yanzhou::ui
