// Text dragged out of a memo and dropped into one through OLE, with the system's mouse: a
// selection moved within its box, text dropped from elsewhere, and a read-only box that takes
// nothing.
#include <gtest/gtest.h>

#include <thread>

#include "memo_test_support.h"
#include "ui/windows/ole_text.h"

namespace yanzhou::ui::testing {
namespace {

std::wstring TextOf(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

void PumpFor(DWORD milliseconds) {
  const DWORD start = GetTickCount();
  MSG message{};
  while (GetTickCount() - start < milliseconds) {
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    Sleep(10);
  }
}

// Where on the first line a text of the memo's font ends, in the memo's client area.
POINT AfterOnFirstLine(const MemoHost& host, const std::wstring& before) {
  const int margin = MulDiv(2, static_cast<int>(GetDpiForWindow(host.Memo())), 96);
  return {margin + host.SumOfWidths(before), host.LineHeight() / 2};
}

// The selection pressed and drawn to the end of the line: it moves there, in one undo step.
TEST(MemoDragTest, TheSelectionDraggedWithinTheBoxMovesThere) {
  MemoHost host;
  const HWND memo = host.Memo();
  SetWindowTextW(memo, L"hello world");
  SendMessageW(memo, EM_SETSEL, 0, 5);
  const POINT onSelection = AfterOnFirstLine(host, L"he");
  const POINT atEnd{AfterOnFirstLine(host, L"hello world").x + 3, onSelection.y};
  PressButton(memo, onSelection);
  for (int step = 4; step <= 24; step += 4) {
    MovePointer(memo, {onSelection.x + step, onSelection.y});
  }
  MovePointer(memo, atEnd);
  ReleaseButton(memo, atEnd);
  EXPECT_TRUE(Reaches([&] { return TextOf(memo) == L" worldhello"; })) << TextOf(memo);
  SendMessageW(memo, EM_UNDO, 0, 0);
  EXPECT_EQ(TextOf(memo), L"hello world");
}

// A press on the selection let go where it was places the caret, as a click does.
TEST(MemoDragTest, AClickOnTheSelectionPlacesTheCaret) {
  MemoHost host;
  const HWND memo = host.Memo();
  SetWindowTextW(memo, L"hello world");
  SendMessageW(memo, EM_SETSEL, 0, 5);
  Click(memo, AfterOnFirstLine(host, L"he"));
  EXPECT_TRUE(Reaches([&] { return SelectionOf(memo) == Selection{2, 2}; })) << SelectionOf(memo);
}

struct DropCase {
  const char* what;
  DWORD memoStyle;
  std::wstring after;
  DWORD effect;
};

// Text from elsewhere (this test's own drag, as another program's would be) dropped past the
// end of the first line: copied in, or refused by a read-only box. The button is pressed away
// from the memo, the drag is started, and the pointer carries it over the memo and lets go.
TEST(MemoDragTest, TextFromElsewhereIsCopiedInUnlessTheBoxIsReadOnly) {
  const std::vector<DropCase> cases{
      {"editable", 0, L"hello world, 你好\r\nthere", DROPEFFECT_COPY},
      {"read-only", ES_READONLY, L"hello world", DROPEFFECT_NONE},
  };
  for (const DropCase& each : cases) {
    MemoHost host(each.memoStyle, {257, 150});
    const HWND memo = host.Memo();
    SetWindowTextW(memo, L"hello world");
    const POINT atEnd{AfterOnFirstLine(host, L"hello world").x + 3, host.LineHeight() / 2};
    RECT client{};
    GetClientRect(memo, &client);
    const POINT below{client.right / 2, client.bottom + 20};  // the host window, under the memo
    PressButton(memo, below);
    PumpFor(200);  // the press is taken before the drag starts
    std::thread pointer([&] {
      Sleep(300);
      MovePointer(memo, {atEnd.x, atEnd.y + 8});
      Sleep(100);
      MovePointer(memo, atEnd);
      Sleep(100);
      ReleaseButton(memo, atEnd);
    });
    IDataObject* data = NewTextData(L", 你好\r\nthere");
    IDropSource* source = NewDropSource();
    DWORD effect = DROPEFFECT_NONE;
    DoDragDrop(data, source, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect);
    pointer.join();
    source->Release();
    data->Release();
    EXPECT_EQ(TextOf(memo), each.after) << each.what;
    EXPECT_EQ(effect, each.effect) << each.what;
  }
}

}  // namespace
}  // namespace yanzhou::ui::testing
