// The memo's side of what screen readers read and do: its name, its places on the screen, and
// the edits and moves they ask for, each carried out as the user's own.
#include <algorithm>
#include <cmath>

#include "ui/windows/control_names.h"
#include "ui/windows/memo.h"
#include "ui/windows/window_text.h"

namespace yanzhou::ui {
forms::MemoTextUnits Memo::TextUnits() const {
  return forms::MemoTextUnits(editor_.Document(), editor_.Words(), editor_.PageLines());
}

// As the system names its own controls: after the static label just before the box among its
// siblings. The label's text is read when asked, so the name follows the label.
std::wstring Memo::LabelText() const {
  HWND label = LabelBefore(window_);
  return label != nullptr ? WindowText(label) : std::wstring();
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
