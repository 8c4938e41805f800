// Scripts that join, stack marks or read from right to left, in the program's memo on a real
// window: drawn as GDI draws the same text, the caret stepping through the text as it is
// stored while it moves across the glyphs as they are drawn, and a selection into a
// right-to-left word highlighted on the glyphs it holds.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "memo_test_support.h"
#include "ui/windows/gdi_object.h"
#include "win_ui_test.h"

namespace yanzhou::ui::testing {
namespace {

// A face with Hebrew, Arabic and Latin combining marks among its glyphs.
GdiObject<HFONT> ShapingFont() {
  return GdiObject<HFONT>(CreateFontW(-16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                      OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                                      DEFAULT_PITCH, L"DejaVu Sans"));
}

// The pixels of a picture's ink, the part that differs from its top left pixel, row by row.
template <typename Pixels>
std::vector<std::vector<COLORREF>> Ink(const Pixels& at, int width, int height) {
  const COLORREF background = at(0, 0);
  int left = width;
  int right = -1;
  int top = height;
  int bottom = -1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (at(x, y) == background) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  std::vector<std::vector<COLORREF>> rows;
  for (int y = top; y <= bottom; ++y) {
    rows.emplace_back();
    for (int x = left; x <= right; ++x) rows.back().push_back(at(x, y));
  }
  return rows;
}

// Hebrew in order of reading, Arabic joined, Vietnamese with its marks stacked, and words of
// both among Chinese: the memo's line is the very picture DrawTextW makes of it in the same font.
TEST(MemoShapingTest, ShapedScriptsAreDrawnAsGdiDrawsThem) {
  const GdiObject<HFONT> font = ShapingFont();
  MemoHost host;
  const HWND memo = host.Memo();
  SendMessageW(memo, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
  const std::vector<std::wstring> lines{
      L"abc \u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD xyz",
      L"\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645",
      L"Tie\u0302\u0301ng Vie\u0323\u0302t",
      L"\u4E2D\u6587 \u05E9\u05DC\u05D5\u05DD \u0645\u0631\u062D\u0628\u0627 \u6DF7\u6392",
  };
  for (const std::wstring& line : lines) {
    SetWindowTextW(memo, line.c_str());
    const MemoPicture shown(memo);
    const auto memoInk =
        Ink([&](int x, int y) { return shown.At(x, y); }, shown.Width(), shown.Height());
    const MemoPicture drawn(SIZE{shown.Width(), shown.Height()});
    RECT all{0, 0, shown.Width(), shown.Height()};
    FillRect(drawn.Context(), &all, GetSysColorBrush(COLOR_WINDOW));
    const HGDIOBJ previous = SelectObject(drawn.Context(), font.get());
    SetTextColor(drawn.Context(), GetSysColor(COLOR_WINDOWTEXT));
    SetBkMode(drawn.Context(), TRANSPARENT);
    RECT place{4, 4, shown.Width(), shown.Height()};
    DrawTextW(drawn.Context(), line.c_str(), static_cast<int>(line.size()), &place,
              DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(drawn.Context(), previous);
    const auto gdiInk =
        Ink([&](int x, int y) { return drawn.At(x, y); }, drawn.Width(), drawn.Height());
    ASSERT_GT(memoInk.size(), 5U) << "no text drawn";
    EXPECT_GT(memoInk.front().size(), line.size() * 4) << "narrower than the text";
    EXPECT_EQ(memoInk, gdiInk) << "line of " << line.size() << " units";
  }
}

// Right steps through "ab שלום cd" as it is stored: across the Hebrew word the caret moves
// leftwards, letter by letter, from the word's right edge.
TEST(MemoShapingTest, RightStepsThroughAHebrewWordFromItsRightEdge) {
  const GdiObject<HFONT> font = ShapingFont();
  MemoHost host;
  const HWND memo = host.Memo();
  SendMessageW(memo, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
  ASSERT_TRUE(host.HasKeyboard());
  SetWindowTextW(memo, L"ab \u05E9\u05DC\u05D5\u05DD cd");
  Press({Key{VK_HOME}});
  std::vector<int> xs;
  for (DWORD position = 1; position <= 7; ++position) {
    Press({Key{VK_RIGHT}});
    ASSERT_TRUE(Reaches([&] { return SelectionOf(memo).end == position; }));
    POINT caret{};
    ASSERT_TRUE(Reaches([&] {
      GetCaretPos(&caret);
      return xs.empty() || caret.x != xs.back();
    }));
    xs.push_back(caret.x);
  }
  // Before ש at the word's right edge, then before ל, ו, ם, each further left.
  EXPECT_GT(xs[2], xs[1]);
  EXPECT_LT(xs[3], xs[2]);
  EXPECT_LT(xs[4], xs[3]);
  EXPECT_LT(xs[5], xs[4]);
  EXPECT_GT(xs[6], xs[5]);
}

// Selecting "c " and the first Hebrew letter lights up "c ", then, apart from it, that letter
// at the Hebrew word's right end: two stretches of highlight.
TEST(MemoShapingTest, ASelectionIntoARightToLeftWordIsSplit) {
  const GdiObject<HFONT> font = ShapingFont();
  MemoHost host;
  const HWND memo = host.Memo();
  SendMessageW(memo, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
  SetWindowTextW(memo, L"abc \u05E9\u05DC\u05D5\u05DD\u05D9\u05DD xyz");
  SendMessageW(memo, EM_SETSEL, 2, 5);
  const MemoPicture picture(memo);
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
  int stretches = 0;
  bool inside = false;
  for (int x = 0; x < picture.Width(); ++x) {
    const bool lit = picture.At(x, 1) == highlight;
    stretches += lit && !inside ? 1 : 0;
    inside = lit;
  }
  EXPECT_EQ(stretches, 2);
}

}  // namespace
}  // namespace yanzhou::ui::testing
