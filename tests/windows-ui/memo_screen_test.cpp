// The program's memo on the screen: the system caret, what it paints, its scroll bars and the
// mouse, on a real window under a real parent.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "memo_test_support.h"
#include "ui/windows/window_text.h"
#include "win_ui_test.h"

namespace yanzhou::ui::testing {
namespace {

// The memo's margin left and right of its text: 2 pixels at 96 dots per inch, scaled.
int MarginOf(HWND memo) {
  return MulDiv(2, static_cast<int>(GetDpiForWindow(memo)), 96);
}

// Where the system says the caret is: the window that shows it and its rectangle.
struct SystemCaret {
  HWND window;
  RECT rect;
};

SystemCaret CaretOfThisThread() {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  GetGUIThreadInfo(GetCurrentThreadId(), &info);
  return {info.hwndCaret, info.rcCaret};
}

// The caret's location changes that whoever follows the caret hears of.
std::vector<HWND> caretMoves;

void CALLBACK OnLocationChange(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD,
                               DWORD) {
  if (object == OBJID_CARET && child == CHILDID_SELF) caretMoves.push_back(window);
}

// Listens to location changes in this thread while it lives.
struct LocationChangeHook {
  LocationChangeHook()
      : handle(SetWinEventHook(EVENT_OBJECT_LOCATIONCHANGE, EVENT_OBJECT_LOCATIONCHANGE, nullptr,
                               OnLocationChange, GetCurrentProcessId(), GetCurrentThreadId(),
                               WINEVENT_OUTOFCONTEXT)) {}
  LocationChangeHook(const LocationChangeHook&) = delete;
  LocationChangeHook& operator=(const LocationChangeHook&) = delete;
  ~LocationChangeHook() {
    if (handle != nullptr) UnhookWinEvent(handle);
  }
  HWINEVENTHOOK handle;
};

// The caret is the system's, one pixel wide and a line high, on the pixel just left of the
// caret's place; each move tells those who follow it.
TEST(MemoScreenTest, TheSystemCaretStandsAtTheCaret) {
  MemoHost host;
  const HWND memo = host.Memo();
  const int margin = MarginOf(memo);
  ASSERT_TRUE(host.HasKeyboard());
  const LocationChangeHook hook;
  ASSERT_NE(hook.handle, nullptr);
  SetWindowTextW(memo, L"abc\r\n第二行");
  caretMoves.clear();
  struct Step {
    Key key;
    std::wstring before;  // on the caret's line
    int line;
  };
  const Step steps[] = {{{VK_END}, L"abc", 0}, {{VK_DOWN}, L"第二", 1}, {{VK_HOME}, L"", 1}};
  for (const Step& step : steps) {
    const std::size_t moves = caretMoves.size();
    Press({step.key});
    const int x = margin + host.SumOfWidths(step.before) - 1;
    const int y = step.line * host.LineHeight();
    EXPECT_TRUE(Reaches([&] {
      const SystemCaret caret = CaretOfThisThread();
      return caret.rect.left == x && caret.rect.top == y;
    })) << CaretOfThisThread().rect.left
        << "," << CaretOfThisThread().rect.top;
    const SystemCaret caret = CaretOfThisThread();
    EXPECT_EQ(caret.window, memo);
    EXPECT_EQ(caret.rect.right - caret.rect.left, 1);
    EXPECT_EQ(caret.rect.bottom - caret.rect.top, host.LineHeight());
    ASSERT_TRUE(Reaches([&] { return caretMoves.size() > moves; }));
    EXPECT_EQ(caretMoves.back(), memo);
  }
}

// A character scrolled half out of the box is cut at the text area's edge: nothing is drawn
// over the margins, whichever way the view stands sideways.
TEST(MemoScreenTest, TextStaysInsideTheTextArea) {
  MemoHost host(WS_HSCROLL);
  const HWND memo = host.Memo();
  const int margin = MarginOf(memo);
  SetWindowTextW(memo, std::wstring(300, L'一').c_str());
  const COLORREF background = GetSysColor(COLOR_WINDOW);
  bool cutAtTheEdge = false;
  const int step = host.LineHeight();  // sideways, a line's height per step
  for (int steps = 0; steps < host.WidthOf(L"一") + 1; ++steps) {
    const MemoPicture picture(memo);
    for (int x = 0; x < margin; ++x) {
      EXPECT_FALSE(picture.ColumnHasInk(x, background)) << "left margin, step " << steps;
      EXPECT_FALSE(picture.ColumnHasInk(picture.Width() - 1 - x, background))
          << "right margin, step " << steps;
    }
    cutAtTheEdge = cutAtTheEdge || (steps * step % host.WidthOf(L"一") != 0 &&
                                    picture.ColumnHasInk(margin, background));
    SendMessageW(memo, WM_HSCROLL, SB_LINEDOWN, 0);
  }
  EXPECT_TRUE(cutAtTheEdge) << "no character stood across the text area's left edge";
}

// The selected characters stand on the highlight, the others on the box's background.
TEST(MemoScreenTest, TheSelectionIsPaintedOnTheHighlight) {
  MemoHost host;
  const HWND memo = host.Memo();
  const int margin = MarginOf(memo);
  SetWindowTextW(memo, L"选中 the text\r\n第二行");
  SendMessageW(memo, EM_SETSEL, 1, 7);  // "中 the "
  const MemoPicture picture(memo);
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
  const int lineHeight = host.LineHeight();
  const auto highlightedIn = [&](int x, int line) {
    for (int y = line * lineHeight; y < (line + 1) * lineHeight; ++y) {
      if (picture.At(x, y) == highlight) return true;
    }
    return false;
  };
  const int selectedFrom = margin + host.SumOfWidths(L"选");
  const int selectedTo = margin + host.SumOfWidths(L"选中 the ");
  for (int x = 0; x < picture.Width(); ++x) {
    EXPECT_EQ(highlightedIn(x, 0), x >= selectedFrom && x < selectedTo) << x;
    EXPECT_FALSE(highlightedIn(x, 1)) << x;
  }
}

// Scroll bars, where the box has them, show the view: lines down, pixels sideways.
TEST(MemoScreenTest, ScrollBarsFollowTheView) {
  MemoHost host(WS_HSCROLL | WS_VSCROLL);
  const HWND memo = host.Memo();
  const int margin = MarginOf(memo);
  ASSERT_TRUE(host.HasKeyboard());
  std::wstring text;
  for (int line = 0; line < 60; ++line) text += L"line " + std::to_wstring(line) + L"\r\n";
  text += std::wstring(100, L'长');
  SetWindowTextW(memo, text.c_str());
  const auto bar = [&](int which) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(memo, which, &info);
    return info;
  };
  RECT client{};
  GetClientRect(memo, &client);
  const int page = client.bottom / host.LineHeight();
  EXPECT_EQ(bar(SB_VERT).nPos, 0);
  EXPECT_EQ(static_cast<int>(bar(SB_VERT).nPage), page);
  EXPECT_EQ(bar(SB_VERT).nMax, 60);  // 61 lines
  EXPECT_EQ(bar(SB_HORZ).nPos, 0);
  EXPECT_GE(bar(SB_HORZ).nMax + 1, host.WidthOf(std::wstring(100, L'长')));

  Press({Key{VK_END, kCtrl}});
  EXPECT_TRUE(Reaches([&] { return bar(SB_VERT).nPos == 61 - page; })) << bar(SB_VERT).nPos;
  EXPECT_GT(bar(SB_HORZ).nPos, 0);
  SendMessageW(memo, WM_VSCROLL, SB_PAGEUP, 0);
  EXPECT_EQ(bar(SB_VERT).nPos, 61 - 2 * page);
  SendMessageW(memo, WM_VSCROLL, SB_TOP, 0);
  SendMessageW(memo, WM_HSCROLL, SB_TOP, 0);
  EXPECT_EQ(bar(SB_VERT).nPos, 0);
  EXPECT_EQ(bar(SB_HORZ).nPos, 0);
  // The first line is at the top again: a click there puts the caret on it.
  SendMessageW(memo, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(margin, host.LineHeight() / 2));
  SendMessageW(memo, WM_LBUTTONUP, 0, MAKELPARAM(margin, host.LineHeight() / 2));
  EXPECT_EQ(SelectionOf(memo), (Selection{0, 0}));
}

// The mouse: a click places the caret on the line under it, Shift+click and a drag select, a
// double click selects a word, the wheel scrolls the lines.
TEST(MemoScreenTest, MouseClicksSelectAndTheWheelScrolls) {
  MemoHost host;
  const HWND memo = host.Memo();
  std::wstring text;
  for (int line = 0; line < 60; ++line) text += L"line " + std::to_wstring(line) + L"\r\n";
  SetWindowTextW(memo, text.c_str());
  const int lineHeight = host.LineHeight();
  const auto at = [&](int x, int line) {
    return MAKELPARAM(x, line * lineHeight + lineHeight / 2);
  };
  const auto start = [&](int line) {
    DWORD position = 0;
    for (int each = 0; each < line; ++each) position += each < 10 ? 8 : 9;  // CR LF
    return position;
  };

  SendMessageW(memo, WM_LBUTTONDOWN, MK_LBUTTON, at(0, 2));
  SendMessageW(memo, WM_LBUTTONUP, 0, at(0, 2));
  EXPECT_EQ(SelectionOf(memo), (Selection{start(2), start(2)}));
  SendMessageW(memo, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, at(1000, 3));
  SendMessageW(memo, WM_LBUTTONUP, 0, at(1000, 3));
  EXPECT_EQ(SelectionOf(memo), (Selection{start(2), start(3) + 6}));

  SendMessageW(memo, WM_LBUTTONDOWN, MK_LBUTTON, at(0, 1));
  SendMessageW(memo, WM_MOUSEMOVE, MK_LBUTTON, at(0, 4));
  SendMessageW(memo, WM_LBUTTONUP, 0, at(0, 4));
  EXPECT_EQ(SelectionOf(memo), (Selection{start(1), start(4)}));

  SendMessageW(memo, WM_LBUTTONDBLCLK, MK_LBUTTON, at(1, 0));
  SendMessageW(memo, WM_LBUTTONUP, 0, at(1, 0));
  EXPECT_EQ(SelectionOf(memo), (Selection{0, 5}));  // "line" and the space after it

  const auto twoNotchesDown = static_cast<WORD>(static_cast<short>(-2 * WHEEL_DELTA));
  SendMessageW(memo, WM_MOUSEWHEEL, MAKEWPARAM(0, twoNotchesDown), 0);
  UINT perNotch = 3;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &perNotch, 0);
  const int top = static_cast<int>(perNotch) * 2;
  SendMessageW(memo, WM_LBUTTONDOWN, MK_LBUTTON, at(0, 0));
  SendMessageW(memo, WM_LBUTTONUP, 0, at(0, 0));
  EXPECT_EQ(SelectionOf(memo), (Selection{start(top), start(top)}));
}

// Three clicks in a row, by the system's mouse, select the line under them with its break.
TEST(MemoScreenTest, ATripleClickSelectsTheLine) {
  MemoHost host;
  const HWND memo = host.Memo();
  const int margin = MarginOf(memo);
  SetWindowTextW(memo, L"first line\r\nsecond line here\r\nthird");
  const POINT onSecond{margin + host.SumOfWidths(L"sec"), host.LineHeight() * 3 / 2};
  Click(memo, onSecond);
  Click(memo, onSecond);
  EXPECT_TRUE(Reaches([&] {
    return SelectionOf(memo) == Selection{12, 19};
  }))  // "second "
      << SelectionOf(memo);
  Click(memo, onSecond);
  EXPECT_TRUE(Reaches([&] { return SelectionOf(memo) == Selection{12, 30}; })) << SelectionOf(memo);
  EXPECT_EQ(GetFocus(), memo);  // the clicks gave it the keyboard
}

// A drag that leaves the box below goes on scrolling it, and selecting, while the button is
// held there without a move.
TEST(MemoScreenTest, ADragBelowTheBoxScrollsWhileTheButtonIsHeld) {
  MemoHost host(0, {257, 150});
  const HWND memo = host.Memo();
  const int margin = MarginOf(memo);
  std::wstring text;
  for (int line = 0; line < 60; ++line) text += L"line " + std::to_wstring(line) + L"\r\n";
  SetWindowTextW(memo, text.c_str());
  const int lineHeight = host.LineHeight();
  RECT client{};
  GetClientRect(memo, &client);
  const POINT first{margin, lineHeight / 2};
  const POINT below{margin, client.bottom + 40};
  PressButton(memo, first);
  MovePointer(memo, {margin, lineHeight * 3 / 2});
  MovePointer(memo, below);
  const DWORD lastLineStart = 10 * 8 + 50 * 9;  // the empty line after line 59
  EXPECT_TRUE(Reaches([&] { return SelectionOf(memo).end == lastLineStart; })) << SelectionOf(memo);
  ReleaseButton(memo, below);
  EXPECT_TRUE(Reaches([&] { return GetCapture() == nullptr; }));
  EXPECT_EQ(SelectionOf(memo), (Selection{0, lastLineStart}));
}

}  // namespace
}  // namespace yanzhou::ui::testing
