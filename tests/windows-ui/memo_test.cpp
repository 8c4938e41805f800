// The program's memo as a real window under a real parent, driven with the messages that
// Windows sends for keys, characters, clicks and the wheel, and read back as the program reads
// it.
#include "ui/windows/memo.h"

#include <gtest/gtest.h>
#include <windows.h>
// after windows.h
#include <imm.h>

#include <string>
#include <vector>

#include "ui/windows/form_font.h"
#include "ui/windows/window_text.h"
#include "win_ui_test.h"

namespace yanzhou::ui::testing {
namespace {

constexpr int kMemoId = 7;

// A top-level window holding one memo; it counts the memo's EN_CHANGE notifications.
class MemoHost {
 public:
  MemoHost() {
    static const ATOM registered = [] {
      WNDCLASSEXW windowClass{};
      windowClass.cbSize = sizeof windowClass;
      windowClass.lpfnWndProc = &MemoHost::Procedure;
      windowClass.hInstance = GetModuleHandleW(nullptr);
      windowClass.lpszClassName = L"YanzhouMemoTestHost";
      return RegisterClassExW(&windowClass);
    }();
    (void)registered;
    parent_ = CreateWindowExW(0, L"YanzhouMemoTestHost", L"memo", WS_OVERLAPPEDWINDOW, 40, 40, 400,
                              300, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(parent_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    memo_ =
        CreateMemo(parent_, kMemoId, ES_MULTILINE | ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE);
    SendMessageW(memo_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), TRUE);
    SetWindowPos(memo_, nullptr, 10, 10, 257, 249, SWP_NOZORDER);
    ShowWindow(parent_, SW_SHOW);
    SetFocus(memo_);
    changes = 0;
  }
  MemoHost(const MemoHost&) = delete;
  MemoHost& operator=(const MemoHost&) = delete;
  ~MemoHost() { DestroyWindow(parent_); }

  HWND Memo() const { return memo_; }
  int LineHeight() const {
    HDC context = GetDC(memo_);
    const HGDIOBJ previous = SelectObject(context, font_.get());
    TEXTMETRICW metrics{};
    GetTextMetricsW(context, &metrics);
    SelectObject(context, previous);
    ReleaseDC(memo_, context);
    return metrics.tmHeight;
  }

  int changes = 0;

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* host = reinterpret_cast<MemoHost*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_COMMAND && host != nullptr && LOWORD(wParam) == kMemoId &&
        HIWORD(wParam) == EN_CHANGE) {
      ++host->changes;
      return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }

  GdiObject<HFONT> font_ = FormFont(Dpi(96));
  HWND parent_ = nullptr;
  HWND memo_ = nullptr;
};

// The keyboard as the thread sees it while a key message is handled.
void HoldModifiers(bool control, bool shift) {
  BYTE state[256]{};
  GetKeyboardState(state);
  state[VK_CONTROL] = control ? 0x80 : 0;
  state[VK_SHIFT] = shift ? 0x80 : 0;
  SetKeyboardState(state);
}

// One key or character, as Windows gives it to the focused window.
struct Stroke {
  UINT message;
  WPARAM code;
  bool control = false;
  bool shift = false;
};

Stroke Key(WPARAM key, bool control = false, bool shift = false) {
  return {WM_KEYDOWN, key, control, shift};
}

Stroke Char(wchar_t character) {
  return {WM_CHAR, static_cast<WPARAM>(character)};
}

void Send(HWND memo, const Stroke& stroke) {
  HoldModifiers(stroke.control, stroke.shift);
  SendMessageW(memo, stroke.message, stroke.code, 0);
  HoldModifiers(false, false);
}

struct Selection {
  DWORD start;
  DWORD end;
  bool operator==(const Selection&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Selection& selection) {
  return out << "(" << selection.start << ", " << selection.end << ")";
}

Selection SelectionOf(HWND memo) {
  Selection selection{};
  SendMessageW(memo, EM_GETSEL, reinterpret_cast<WPARAM>(&selection.start),
               reinterpret_cast<LPARAM>(&selection.end));
  return selection;
}

std::wstring ClipboardText() {
  if (!OpenClipboard(nullptr)) return L"<clipboard busy>";
  std::wstring text;
  if (HANDLE memory = GetClipboardData(CF_UNICODETEXT); memory != nullptr) {
    text = static_cast<const wchar_t*>(GlobalLock(memory));
    GlobalUnlock(memory);
  }
  CloseClipboard();
  return text;
}

void SetClipboardText(const std::wstring& text) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  auto* units = static_cast<wchar_t*>(GlobalLock(memory));
  text.copy(units, text.size());
  units[text.size()] = L'\0';
  GlobalUnlock(memory);
  SetClipboardData(CF_UNICODETEXT, memory);
  CloseClipboard();
}

struct KeyCase {
  const char* name;
  std::wstring text;
  Selection before;  // as EM_SETSEL takes it: anchor, caret
  std::vector<Stroke> strokes;
  std::wstring after;
  Selection selected;
};

// Positions count CR LF as two units, as the program and EM_GETSEL count them.
TEST(MemoTest, KeysEditAndMoveAsInATextBox) {
  const std::vector<KeyCase> cases{
      {"right and shift+right",
       L"abc",
       {0, 0},
       {Key(VK_RIGHT), Key(VK_RIGHT, false, true)},
       L"abc",
       {1, 2}},
      {"left collapses a selection", L"abc", {0, 2}, {Key(VK_LEFT)}, L"abc", {0, 0}},
      {"up keeps to the shorter line's end",
       L"ab\r\ncdef",
       {8, 8},
       {Key(VK_UP)},
       L"ab\r\ncdef",
       {2, 2}},
      {"down to the same column", L"abc\r\ndef", {1, 1}, {Key(VK_DOWN)}, L"abc\r\ndef", {6, 6}},
      {"ctrl+right by words",
       L"hello big world",
       {0, 0},
       {Key(VK_RIGHT, true), Key(VK_RIGHT, true)},
       L"hello big world",
       {10, 10}},
      {"ctrl+left by words",
       L"hello big world",
       {15, 15},
       {Key(VK_LEFT, true)},
       L"hello big world",
       {10, 10}},
      {"home and shift+end",
       L"ab\r\ncd",
       {5, 5},
       {Key(VK_HOME), Key(VK_END, false, true)},
       L"ab\r\ncd",
       {4, 6}},
      {"ctrl+home and ctrl+shift+end",
       L"ab\r\ncd",
       {5, 5},
       {Key(VK_HOME, true), Key(VK_END, true, true)},
       L"ab\r\ncd",
       {0, 6}},
      {"page down to the last line",
       L"1\r\n2\r\n3",
       {0, 0},
       {Key(VK_NEXT)},
       L"1\r\n2\r\n3",
       {6, 6}},
      {"typing replaces the selection", L"abc", {0, 2}, {Char(L'x')}, L"xc", {1, 1}},
      {"enter breaks the line", L"ab", {1, 1}, {Char(L'\r')}, L"a\r\nb", {3, 3}},
      {"backspace takes a surrogate pair whole",
       L"a\U0001F600b",
       {3, 3},
       {Char(L'\b')},
       L"ab",
       {1, 1}},
      {"backspace at a line's start joins the lines",
       L"ab\r\ncd",
       {4, 4},
       {Char(L'\b')},
       L"abcd",
       {2, 2}},
      {"delete joins the lines", L"ab\r\ncd", {2, 2}, {Key(VK_DELETE)}, L"abcd", {2, 2}},
      {"ctrl+backspace takes a word",
       L"hello world",
       {11, 11},
       {Key(VK_BACK, true)},
       L"hello ",
       {6, 6}},
      {"ctrl+delete takes a word",
       L"hello world",
       {0, 0},
       {Key(VK_DELETE, true)},
       L"world",
       {0, 0}},
      {"ctrl+a selects everything", L"ab\r\ncd", {1, 1}, {Char(0x01)}, L"ab\r\ncd", {0, 6}},
      {"ctrl+a and a character", L"ab\r\ncd", {1, 1}, {Char(0x01), Char(L'z')}, L"z", {1, 1}},
      {"ctrl+z takes back typing in one step",
       L"",
       {0, 0},
       {Char(L'a'), Char(L'b'), Char(0x1A)},
       L"",
       {0, 0}},
      {"ctrl+y does it again",
       L"",
       {0, 0},
       {Char(L'a'), Char(L'b'), Char(0x1A), Char(0x19)},
       L"ab",
       {2, 2}},
      {"a control character types nothing",
       L"ab",
       {1, 1},
       {Char(0x02), Char(L'\t')},
       L"ab",
       {1, 1}},
  };
  MemoHost host;
  for (const KeyCase& each : cases) {
    SetWindowTextW(host.Memo(), each.text.c_str());
    SendMessageW(host.Memo(), EM_SETSEL, each.before.start, each.before.end);
    for (const Stroke& stroke : each.strokes) Send(host.Memo(), stroke);
    EXPECT_EQ(WindowText(host.Memo()), each.after) << each.name;
    EXPECT_EQ(SelectionOf(host.Memo()), each.selected) << each.name;
  }
}

struct ShapeCase {
  std::wstring given;
  std::wstring read;
};

// Any line break comes back as CR LF, as the program reads the text; nothing else changes.
TEST(MemoTest, GivesItsTextBackWithCrLfBetweenLines) {
  const std::vector<ShapeCase> cases{
      {L"", L""},
      {L"一行", L"一行"},
      {L"a\r\nb\r\n", L"a\r\nb\r\n"},
      {L"a\rb\nc", L"a\r\nb\r\nc"},
      {L"\n\n", L"\r\n\r\n"},
      {L"a\r\r\nb", L"a\r\n\r\nb"},
      {L"tab\there \u00A0", L"tab\there \u00A0"},
  };
  MemoHost host;
  for (const ShapeCase& shape : cases) {
    SetWindowTextW(host.Memo(), shape.given.c_str());
    EXPECT_EQ(WindowText(host.Memo()), shape.read);
    EXPECT_EQ(GetWindowTextLengthW(host.Memo()), static_cast<int>(shape.read.size()));
  }
  // A buffer too small gets what fits, ended by a zero, and never half a line break.
  SetWindowTextW(host.Memo(), L"ab\ncd");
  wchar_t small[4]{L'x', L'x', L'x', L'x'};
  EXPECT_EQ(SendMessageW(host.Memo(), WM_GETTEXT, 4, reinterpret_cast<LPARAM>(small)), 2);
  EXPECT_STREQ(small, L"ab");
  EXPECT_EQ(SendMessageW(host.Memo(), WM_GETTEXT, 0, reinterpret_cast<LPARAM>(small)), 0);
}

// Every change of the text tells the parent, as the main window needs for 加密; moves, the
// font and the read-only switch do not.
TEST(MemoTest, TellsItsParentOfEveryChange) {
  MemoHost host;
  const HWND memo = host.Memo();
  const auto changesBy = [&](auto action) {
    host.changes = 0;
    action();
    return host.changes;
  };
  EXPECT_EQ(changesBy([&] { SetWindowTextW(memo, L"abc"); }), 1);
  EXPECT_EQ(changesBy([&] { Send(memo, Char(L'x')); }), 1);
  EXPECT_EQ(changesBy([&] { Send(memo, Char(L'\b')); }), 1);
  EXPECT_EQ(changesBy([&] { Send(memo, Char(0x1A)); }), 1);  // undo
  EXPECT_EQ(changesBy([&] { Send(memo, Char(0x19)); }), 1);  // redo
  SetClipboardText(L"粘贴");
  EXPECT_EQ(changesBy([&] { Send(memo, Char(0x16)); }), 1);
  EXPECT_EQ(changesBy([&] {
              SendMessageW(memo, EM_SETSEL, 0, -1);
              SendMessageW(memo, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"新"));
            }),
            1);
  EXPECT_EQ(changesBy([&] {
              Send(memo, Key(VK_LEFT));
              Send(memo, Key(VK_HOME, true, true));
              SendMessageW(memo, EM_SETREADONLY, TRUE, 0);
              SendMessageW(memo, EM_SETREADONLY, FALSE, 0);
              SendMessageW(memo, WM_SETFONT, SendMessageW(memo, WM_GETFONT, 0, 0), TRUE);
            }),
            0);
  EXPECT_EQ(changesBy([&] { SetWindowTextW(memo, L""); }), 1);
}

// A read-only box takes no edit, but its text can still be selected and copied.
TEST(MemoTest, ReadOnlyRefusesEditsButCopies) {
  MemoHost host;
  const HWND memo = host.Memo();
  SetWindowTextW(memo, L"只读\r\n文字");
  SendMessageW(memo, EM_SETREADONLY, TRUE, 0);
  EXPECT_TRUE(GetWindowLongPtrW(memo, GWL_STYLE) & ES_READONLY);
  SetClipboardText(L"粘贴");
  host.changes = 0;
  SendMessageW(memo, EM_SETSEL, 0, 2);
  for (const Stroke& stroke :
       {Char(L'x'), Char(L'\r'), Char(L'\b'), Key(VK_DELETE), Char(0x16), Char(0x18),
        Key(VK_DELETE, false, true), Char(0x1A), Key(VK_INSERT, false, true)}) {
    Send(memo, stroke);
  }
  SendMessageW(memo, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"x"));
  SendMessageW(memo, WM_CLEAR, 0, 0);
  EXPECT_EQ(WindowText(memo), L"只读\r\n文字");
  EXPECT_EQ(host.changes, 0);

  Send(memo, Char(0x01));
  Send(memo, Char(0x03));
  EXPECT_EQ(ClipboardText(), L"只读\r\n文字");
  SendMessageW(memo, EM_SETSEL, 4, 6);
  Send(memo, Key(VK_INSERT, true));
  EXPECT_EQ(ClipboardText(), L"文字");

  SendMessageW(memo, EM_SETREADONLY, FALSE, 0);
  EXPECT_FALSE(GetWindowLongPtrW(memo, GWL_STYLE) & ES_READONLY);
  Send(memo, Char(L'x'));
  EXPECT_EQ(WindowText(memo), L"只读\r\nx");
}

// Copied with CR LF, pasted back as the same lines; cut takes the selection away.
TEST(MemoTest, ClipboardRoundTrip) {
  MemoHost host;
  const HWND memo = host.Memo();
  SetWindowTextW(memo, L"第一\r\n第二");
  Send(memo, Char(0x01));
  Send(memo, Char(0x03));
  EXPECT_EQ(ClipboardText(), L"第一\r\n第二");
  Send(memo, Key(VK_END, true));
  Send(memo, Char(0x16));
  EXPECT_EQ(WindowText(memo), L"第一\r\n第二第一\r\n第二");
  EXPECT_EQ(SelectionOf(memo), (Selection{12, 12}));

  SendMessageW(memo, EM_SETSEL, 0, 4);
  Send(memo, Key(VK_DELETE, false, true));  // Shift+Delete cuts
  EXPECT_EQ(ClipboardText(), L"第一\r\n");
  EXPECT_EQ(WindowText(memo), L"第二第一\r\n第二");
  Send(memo, Key(VK_INSERT, false, true));  // Shift+Insert pastes
  EXPECT_EQ(WindowText(memo), L"第一\r\n第二第一\r\n第二");
  Send(memo, Char(0x1A));
  EXPECT_EQ(WindowText(memo), L"第二第一\r\n第二");
  Send(memo, Char(0x1A));
  EXPECT_EQ(WindowText(memo), L"第一\r\n第二第一\r\n第二");

  // A lone LF or CR on the clipboard is a line break too.
  SetClipboardText(L"x\ny\rz");
  SetWindowTextW(memo, L"");
  Send(memo, Char(0x16));
  EXPECT_EQ(WindowText(memo), L"x\r\ny\r\nz");

  // A cut the clipboard cannot take, held open elsewhere, leaves the text in the box.
  SetWindowTextW(memo, L"留下");
  Send(memo, Char(0x01));
  ASSERT_TRUE(OpenClipboard(nullptr));
  Send(memo, Char(0x18));
  CloseClipboard();
  EXPECT_EQ(WindowText(memo), L"留下");
}

// The mouse: a click places the caret on the line under it, Shift+click and a drag select, a
// double click selects a word, the wheel scrolls the lines.
TEST(MemoTest, MouseClicksSelectAndTheWheelScrolls) {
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
  EXPECT_EQ(SelectionOf(memo), (Selection{0, 4}));  // "line"

  const auto twoNotchesDown = static_cast<WORD>(static_cast<short>(-2 * WHEEL_DELTA));
  SendMessageW(memo, WM_MOUSEWHEEL, MAKEWPARAM(0, twoNotchesDown), 0);
  UINT perNotch = 3;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &perNotch, 0);
  const int top = static_cast<int>(perNotch) * 2;
  SendMessageW(memo, WM_LBUTTONDOWN, MK_LBUTTON, at(0, 0));
  SendMessageW(memo, WM_LBUTTONUP, 0, at(0, 0));
  EXPECT_EQ(SelectionOf(memo), (Selection{start(top), start(top)}));
}

// 100000 units in lines and in one line: set, read back, the caret sent to the end and typed
// at, all of it painted.
TEST(MemoTest, TakesAHundredThousandUnits) {
  MemoHost host;
  const HWND memo = host.Memo();
  std::wstring lines;
  while (lines.size() + 42 <= 100000)
    lines += L"砚舟加解密工具把文字变成数字 yanzhou 0123456789\r\n";
  while (lines.size() < 100000) lines += L'字';
  const std::wstring line(100000, L'字');
  for (const std::wstring& text : {lines, line}) {
    SetWindowTextW(memo, text.c_str());
    UpdateWindow(memo);
    EXPECT_EQ(GetWindowTextLengthW(memo), 100000);
    EXPECT_EQ(WindowText(memo), text);
    Send(memo, Key(VK_END, true));
    Send(memo, Char(L'末'));
    UpdateWindow(memo);
    EXPECT_EQ(WindowText(memo), text + L"末");
    EXPECT_EQ(SelectionOf(memo), (Selection{100001, 100001}));
    // Positions past 16 bits do not fit the packed answer.
    EXPECT_EQ(SendMessageW(memo, EM_GETSEL, 0, 0), -1);
  }
}

// What the context menu offers the user at the moment, read off the open menu; then the
// menu's last item is chosen with the keyboard, or the menu is left with Esc.
struct MenuItemSeen {
  std::wstring text;
  bool enabled;
  bool operator==(const MenuItemSeen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const MenuItemSeen& item) {
  return out << (item.enabled ? "+" : "-") << std::string(item.text.begin(), item.text.end());
}

std::vector<MenuItemSeen> menuSeen;
bool chooseLast = false;

void CALLBACK ReadMenuAndAnswer(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND menuWindow = FindWindowW(L"#32768", nullptr);
  if (menuWindow == nullptr || !IsWindowVisible(menuWindow)) return;  // not open yet
  KillTimer(nullptr, timer);
  auto menu = reinterpret_cast<HMENU>(SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
  for (int item = 0; item < GetMenuItemCount(menu); ++item) {
    const UINT state = GetMenuState(menu, static_cast<UINT>(item), MF_BYPOSITION);
    if ((state & MF_SEPARATOR) != 0) continue;
    wchar_t text[32]{};
    GetMenuStringW(menu, static_cast<UINT>(item), text, 32, MF_BYPOSITION);
    menuSeen.push_back({text, (state & (MF_GRAYED | MF_DISABLED)) == 0});
  }
  if (chooseLast) {
    PostMessageW(menuWindow, WM_KEYDOWN, VK_UP, 0);
    PostMessageW(menuWindow, WM_CHAR, L'\r', 0);  // as Enter comes once translated
  } else {
    PostMessageW(menuWindow, WM_KEYDOWN, VK_ESCAPE, 0);
  }
}

std::vector<MenuItemSeen> OpenMenu(HWND memo, bool choosingLast) {
  menuSeen.clear();
  chooseLast = choosingLast;
  SetTimer(nullptr, 0, 20, ReadMenuAndAnswer);
  RECT area{};
  GetWindowRect(memo, &area);
  SendMessageW(memo, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(memo),
               MAKELPARAM(area.left + 20, area.top + 20));
  return menuSeen;
}

TEST(MemoTest, ContextMenuOffersWhatCanBeDone) {
  MemoHost host;
  const HWND memo = host.Memo();
  SetWindowTextW(memo, L"第一\r\n第二");
  Send(memo, Char(L'x'));
  SendMessageW(memo, EM_SETSEL, 0, 1);
  SetClipboardText(L"粘贴");
  using Seen = std::vector<MenuItemSeen>;
  EXPECT_EQ(OpenMenu(memo, true), (Seen{{L"撤消", true},
                                        {L"剪切", true},
                                        {L"复制", true},
                                        {L"粘贴", true},
                                        {L"删除", true},
                                        {L"全选", true}}));
  EXPECT_EQ(SelectionOf(memo), (Selection{0, 7}));  // 全选 chosen

  SendMessageW(memo, EM_SETREADONLY, TRUE, 0);
  SendMessageW(memo, EM_SETSEL, 1, 1);
  EXPECT_EQ(OpenMenu(memo, true), (Seen{{L"撤消", false},
                                        {L"剪切", false},
                                        {L"复制", false},
                                        {L"粘贴", false},
                                        {L"删除", false},
                                        {L"全选", true}}));
  EXPECT_EQ(SelectionOf(memo), (Selection{0, 7}));

  SendMessageW(memo, EM_SETREADONLY, FALSE, 0);
  SetWindowTextW(memo, L"");
  EXPECT_EQ(OpenMenu(memo, false), (Seen{{L"撤消", false},
                                         {L"剪切", false},
                                         {L"复制", false},
                                         {L"粘贴", true},
                                         {L"删除", false},
                                         {L"全选", false}}));
}

// An input method composes its text in its own window, which stands at the caret and writes
// in the memo's font; what it sends once composed is typed as characters.
TEST(MemoTest, InputMethodComposesAtTheCaret) {
  MemoHost host;
  const HWND memo = host.Memo();
  SetFocus(memo);
  SetWindowTextW(memo, L"第一行\r\n第二");
  Send(memo, Key(VK_END, true));
  SendMessageW(memo, WM_IME_STARTCOMPOSITION, 0, 0);
  POINT caret{};
  ASSERT_TRUE(GetCaretPos(&caret));
  EXPECT_GT(caret.x, 0);
  EXPECT_EQ(caret.y, host.LineHeight());
  HIMC context = ImmGetContext(memo);
  ASSERT_NE(context, nullptr);
  COMPOSITIONFORM form{};
  ASSERT_TRUE(ImmGetCompositionWindow(context, &form));
  EXPECT_EQ(form.dwStyle, static_cast<DWORD>(CFS_POINT));
  EXPECT_EQ(form.ptCurrentPos.x, caret.x);
  EXPECT_EQ(form.ptCurrentPos.y, caret.y);
  LOGFONTW font{};
  ASSERT_TRUE(ImmGetCompositionFontW(context, &font));
  EXPECT_STREQ(font.lfFaceName, L"Tahoma");
  ImmReleaseContext(memo, context);
  SendMessageW(memo, WM_IME_ENDCOMPOSITION, 0, 0);

  for (const wchar_t composed : std::wstring(L"行")) SendMessageW(memo, WM_IME_CHAR, composed, 0);
  // The system turns each into a posted WM_CHAR.
  EXPECT_TRUE(PumpUntil([&] { return WindowText(memo) == L"第一行\r\n第二行"; }))
      << "the memo holds " << WindowText(memo).size() << " units";
}

}  // namespace
}  // namespace yanzhou::ui::testing
