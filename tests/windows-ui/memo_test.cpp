// The program's memo as a real window under a real parent: keys and characters through the
// system's input queue, read back as the program reads it. What the keys do to the text is the
// memo editor's, tested without a window in tests/forms; here each Windows key reaches it.
#include "ui/windows/memo.h"

#include <gtest/gtest.h>
#include <windows.h>
// after windows.h
#include <imm.h>

#include <string>
#include <vector>

#include "memo_test_support.h"
#include "ui/windows/window_text.h"
#include "win_ui_test.h"

namespace yanzhou::ui::testing {
namespace {

struct KeyCase {
  const char* name;
  std::wstring text;
  Selection before;  // as EM_SETSEL takes it: anchor, caret
  std::vector<Stroke> strokes;
  std::wstring after;
  Selection selected;
};

// Positions count CR LF as two units, as the program and EM_GETSEL count them. A case whose
// keys change nothing ends with a key that does, so that it is known to have come through.
TEST(MemoTest, EveryKeyReachesTheEditor) {
  const std::vector<KeyCase> cases{
      {"right and shift+right",
       L"abc",
       {0, 0},
       {Key{VK_RIGHT}, Key{VK_RIGHT, kShift}},
       L"abc",
       {1, 2}},
      {"ctrl+left by words",
       L"hello big world",
       {15, 15},
       {Key{VK_LEFT, kCtrl}},
       L"hello big world",
       {10, 10}},
      {"ctrl+shift+right by words",
       L"hello big world",
       {0, 0},
       {Key{VK_RIGHT, kCtrl | kShift}},
       L"hello big world",
       {0, 6}},
      {"ctrl+right stops where Chinese meets punctuation",
       L"你好，世界",
       {0, 0},
       {Key{VK_RIGHT, kCtrl}, Key{VK_RIGHT, kCtrl}},
       L"你好，世界",
       {3, 3}},
      {"right steps over a letter with its combining mark",
       L"e\u0301x",
       {0, 0},
       {Key{VK_RIGHT}},
       L"e\u0301x",
       {2, 2}},
      {"up keeps to the shorter line's end",
       L"ab\r\ncdef",
       {8, 8},
       {Key{VK_UP}},
       L"ab\r\ncdef",
       {2, 2}},
      {"down to the same column", L"abc\r\ndef", {1, 1}, {Key{VK_DOWN}}, L"abc\r\ndef", {6, 6}},
      {"up on the first line stays",
       L"abc\r\nd",
       {2, 2},
       {Key{VK_UP}, Key{VK_RIGHT, kShift}},
       L"abc\r\nd",
       {2, 3}},
      {"down on the last line stays",
       L"a\r\nbcd",
       {4, 4},
       {Key{VK_DOWN}, Key{VK_LEFT, kShift}},
       L"a\r\nbcd",
       {3, 4}},
      {"home and shift+end",
       L"ab\r\ncd",
       {5, 5},
       {Key{VK_HOME}, Key{VK_END, kShift}},
       L"ab\r\ncd",
       {4, 6}},
      {"ctrl+home and ctrl+shift+end",
       L"ab\r\ncd",
       {5, 5},
       {Key{VK_HOME, kCtrl}, Key{VK_END, kCtrl | kShift}},
       L"ab\r\ncd",
       {0, 6}},
      {"page down to the last line",
       L"1\r\n2\r\n3",
       {0, 0},
       {Key{VK_NEXT}},
       L"1\r\n2\r\n3",
       {6, 6}},
      {"shift+page up to the first line",
       L"1\r\n2\r\n3",
       {7, 7},
       {Key{VK_PRIOR, kShift}},
       L"1\r\n2\r\n3",
       {1, 7}},
      {"typing replaces the selection", L"abc", {0, 2}, {L"x"}, L"xc", {1, 1}},
      {"enter and shift+enter break the line",
       L"ab",
       {1, 1},
       {Key{VK_RETURN}, Key{VK_RETURN, kShift}},
       L"a\r\n\r\nb",
       {5, 5}},
      {"backspace takes a surrogate pair whole",
       L"a\U0001F600b",
       {3, 3},
       {Key{VK_BACK}},
       L"ab",
       {1, 1}},
      {"delete joins the lines", L"ab\r\ncd", {2, 2}, {Key{VK_DELETE}}, L"abcd", {2, 2}},
      {"ctrl+backspace takes a word",
       L"hello world",
       {11, 11},
       {Key{VK_BACK, kCtrl}},
       L"hello ",
       {6, 6}},
      {"ctrl+delete takes a word",
       L"hello world",
       {0, 0},
       {Key{VK_DELETE, kCtrl}},
       L"world",
       {0, 0}},
      {"ctrl+a and a character", L"ab\r\ncd", {1, 1}, {Key{'A', kCtrl}, L"z"}, L"z", {1, 1}},
      {"a run of backspaces is one undo step, and nothing is selected after it",
       L"hello",
       {5, 5},
       {Key{VK_BACK}, Key{VK_BACK}, Key{VK_BACK}, Key{'Z', kCtrl}},
       L"hello",
       {5, 5}},
      {"a run of deletes is one undo step",
       L"hello",
       {0, 0},
       {Key{VK_DELETE}, Key{VK_DELETE}, Key{'Z', kCtrl}},
       L"hello",
       {2, 2}},
      {"alt+backspace undoes, ctrl+y and ctrl+shift+z redo",
       L"",
       {0, 0},
       {L"ab", Key{VK_BACK, kAlt}, Key{'Y', kCtrl}, Key{'Z', kCtrl}, Key{'Z', kCtrl | kShift}},
       L"ab",
       {2, 2}},
      {"control characters and tab type nothing",
       L"ab",
       {1, 1},
       {Key{'B', kCtrl}, Key{VK_TAB}, Key{VK_RIGHT, kShift}},
       L"ab",
       {1, 2}},
  };
  MemoHost host;
  const HWND memo = host.Memo();
  ASSERT_TRUE(host.HasKeyboard());
  for (const KeyCase& each : cases) {
    SetWindowTextW(memo, each.text.c_str());
    SendMessageW(memo, EM_SETSEL, each.before.start, each.before.end);
    Press(each.strokes);
    EXPECT_TRUE(Reaches([&] {
      return WindowText(memo) == each.after && SelectionOf(memo) == each.selected;
    })) << each.name;
    EXPECT_EQ(WindowText(memo), each.after) << each.name;
    EXPECT_EQ(SelectionOf(memo), each.selected) << each.name;
  }
}

// Characters come as a keyboard or an input method sends them: one at a time, a character past
// the basic plane in two halves that make one character.
TEST(MemoTest, TypedCharactersComeWhole) {
  MemoHost host;
  const HWND memo = host.Memo();
  ASSERT_TRUE(host.HasKeyboard());
  Press({L"中文a\U0001F600"});
  EXPECT_TRUE(Reaches([&] { return WindowText(memo) == L"中文a\U0001F600"; }));
  Press({Key{VK_BACK}, Key{VK_LEFT}, Key{VK_LEFT, kShift}});
  EXPECT_TRUE(Reaches([&] { return SelectionOf(memo) == Selection{1, 2}; })) << SelectionOf(memo);
  EXPECT_EQ(WindowText(memo), L"中文a");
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
  ASSERT_TRUE(host.HasKeyboard());
  const auto changesBy = [&](const std::vector<Stroke>& strokes, const std::wstring& text) {
    host.changes = 0;
    Press(strokes);
    EXPECT_TRUE(Reaches([&] { return WindowText(memo) == text; })) << WindowText(memo).size();
    return host.changes;
  };
  host.changes = 0;
  SetWindowTextW(memo, L"abc");
  EXPECT_EQ(host.changes, 1);
  EXPECT_EQ(changesBy({L"x"}, L"xabc"), 1);
  EXPECT_EQ(changesBy({Key{VK_BACK}}, L"abc"), 1);
  EXPECT_EQ(changesBy({Key{'Z', kCtrl}}, L"xabc"), 1);
  EXPECT_EQ(changesBy({Key{'Y', kCtrl}}, L"abc"), 1);
  SetClipboardText(L"粘贴");
  EXPECT_EQ(changesBy({Key{'V', kCtrl}}, L"粘贴abc"), 1);
  host.changes = 0;
  SendMessageW(memo, EM_SETSEL, 0, -1);
  SendMessageW(memo, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"新"));
  EXPECT_EQ(host.changes, 1);

  host.changes = 0;
  Press({Key{VK_LEFT}, Key{VK_HOME, kCtrl | kShift}, Key{VK_END, kShift}});
  EXPECT_TRUE(Reaches([&] { return SelectionOf(memo) == Selection{0, 1}; }));
  SendMessageW(memo, EM_SETREADONLY, TRUE, 0);
  SendMessageW(memo, EM_SETREADONLY, FALSE, 0);
  SendMessageW(memo, WM_SETFONT, SendMessageW(memo, WM_GETFONT, 0, 0), TRUE);
  EXPECT_EQ(host.changes, 0);
  SetWindowTextW(memo, L"");
  EXPECT_EQ(host.changes, 1);
}

// A read-only box takes no edit, by no key and no message, but its text can still be selected
// and copied.
TEST(MemoTest, ReadOnlyRefusesEditsButCopies) {
  MemoHost host;
  const HWND memo = host.Memo();
  ASSERT_TRUE(host.HasKeyboard());
  SetWindowTextW(memo, L"只读\r\n文字");
  SendMessageW(memo, EM_SETREADONLY, TRUE, 0);
  EXPECT_TRUE(GetWindowLongPtrW(memo, GWL_STYLE) & ES_READONLY);
  SetClipboardText(L"粘贴");
  host.changes = 0;
  SendMessageW(memo, EM_SETSEL, 0, 2);
  Press({L"x", Key{VK_RETURN}, Key{VK_BACK}, Key{VK_DELETE}, Key{'V', kCtrl}, Key{'X', kCtrl},
         Key{VK_DELETE, kShift}, Key{'Z', kCtrl}, Key{VK_INSERT, kShift}, Key{VK_BACK, kAlt},
         Key{VK_BACK, kCtrl}, Key{VK_RIGHT, kShift}});
  EXPECT_TRUE(Reaches([&] { return SelectionOf(memo) == Selection{0, 4}; })) << SelectionOf(memo);
  SendMessageW(memo, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"x"));
  SendMessageW(memo, WM_CLEAR, 0, 0);
  SendMessageW(memo, WM_PASTE, 0, 0);
  EXPECT_EQ(WindowText(memo), L"只读\r\n文字");
  EXPECT_EQ(host.changes, 0);

  Press({Key{'A', kCtrl}, Key{'C', kCtrl}});
  EXPECT_TRUE(Reaches([&] { return ClipboardText() == L"只读\r\n文字"; }));
  SendMessageW(memo, EM_SETSEL, 4, 6);
  Press({Key{VK_INSERT, kCtrl}});
  EXPECT_TRUE(Reaches([&] { return ClipboardText() == L"文字"; }));

  SendMessageW(memo, EM_SETREADONLY, FALSE, 0);
  EXPECT_FALSE(GetWindowLongPtrW(memo, GWL_STYLE) & ES_READONLY);
  Press({L"x"});
  EXPECT_TRUE(Reaches([&] { return WindowText(memo) == L"只读\r\nx"; }));
}

// Copied with CR LF, pasted back as the same lines; cut takes the selection away.
TEST(MemoTest, ClipboardRoundTrip) {
  MemoHost host;
  const HWND memo = host.Memo();
  ASSERT_TRUE(host.HasKeyboard());
  SetWindowTextW(memo, L"第一\r\n第二");
  Press({Key{'A', kCtrl}, Key{'C', kCtrl}});
  EXPECT_TRUE(Reaches([&] { return ClipboardText() == L"第一\r\n第二"; }));
  Press({Key{VK_END, kCtrl}, Key{'V', kCtrl}});
  EXPECT_TRUE(Reaches([&] { return WindowText(memo) == L"第一\r\n第二第一\r\n第二"; }));
  EXPECT_EQ(SelectionOf(memo), (Selection{12, 12}));

  SendMessageW(memo, EM_SETSEL, 0, 4);
  Press({Key{VK_DELETE, kShift}});  // cuts
  EXPECT_TRUE(Reaches([&] { return WindowText(memo) == L"第二第一\r\n第二"; }));
  EXPECT_EQ(ClipboardText(), L"第一\r\n");
  Press({Key{VK_INSERT, kShift}});  // pastes
  EXPECT_TRUE(Reaches([&] { return WindowText(memo) == L"第一\r\n第二第一\r\n第二"; }));
  Press({Key{'Z', kCtrl}});
  EXPECT_TRUE(Reaches([&] { return WindowText(memo) == L"第二第一\r\n第二"; }));
  Press({Key{'Z', kCtrl}});
  EXPECT_TRUE(Reaches([&] { return WindowText(memo) == L"第一\r\n第二第一\r\n第二"; }));

  // A lone LF or CR on the clipboard is a line break too.
  SetClipboardText(L"x\ny\rz");
  SetWindowTextW(memo, L"");
  Press({Key{'V', kCtrl}});
  EXPECT_TRUE(Reaches([&] { return WindowText(memo) == L"x\r\ny\r\nz"; }));

  // A cut the clipboard cannot take, held open elsewhere, leaves the text in the box.
  SetWindowTextW(memo, L"留下");
  ASSERT_TRUE(OpenClipboard(nullptr));
  Press({Key{'A', kCtrl}, Key{'X', kCtrl}, Key{VK_RIGHT}});
  EXPECT_TRUE(Reaches([&] { return SelectionOf(memo) == Selection{2, 2}; }));
  CloseClipboard();
  EXPECT_EQ(WindowText(memo), L"留下");
}

// 100000 units in lines and in one line: set, read back, the caret sent to the end and typed
// at, all of it painted.
TEST(MemoTest, TakesAHundredThousandUnits) {
  MemoHost host;
  const HWND memo = host.Memo();
  ASSERT_TRUE(host.HasKeyboard());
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
    Press({Key{VK_END, kCtrl}, L"末"});
    EXPECT_TRUE(Reaches([&] { return GetWindowTextLengthW(memo) == 100001; }));
    UpdateWindow(memo);
    EXPECT_EQ(WindowText(memo), text + L"末");
    EXPECT_EQ(SelectionOf(memo), (Selection{100001, 100001}));
    // Positions past 16 bits do not fit the packed answer.
    EXPECT_EQ(SendMessageW(memo, EM_GETSEL, 0, 0), -1);
  }
}

// An input method composes its text in its own window, which stands at the caret and writes
// in the memo's font; what it sends once composed is typed as characters.
TEST(MemoTest, InputMethodComposesAtTheCaret) {
  MemoHost host;
  const HWND memo = host.Memo();
  ASSERT_TRUE(host.HasKeyboard());
  SetWindowTextW(memo, L"第一行\r\n第二");
  Press({Key{VK_END, kCtrl}});
  ASSERT_TRUE(Reaches([&] { return SelectionOf(memo) == Selection{7, 7}; }));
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
