// The program's memo with the windows around it: its context menu, and the main window's
// source box, whose every change keeps 加密 enabled or not and which encrypting makes
// read-only.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "memo_test_support.h"
#include "ui/windows/form1.h"
#include "ui/windows/window_text.h"
#include "win_ui_test.h"

namespace yanzhou::ui::testing {
namespace {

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

TEST(MemoWindowTest, ContextMenuOffersWhatCanBeDone) {
  MemoHost host;
  const HWND memo = host.Memo();
  ASSERT_TRUE(host.HasKeyboard());
  SetWindowTextW(memo, L"第一\r\n第二");
  Press({L"x"});
  ASSERT_TRUE(Reaches([&] { return WindowText(memo) == L"x第一\r\n第二"; }));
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

using MemoInTheMainWindowTest = WinUiTest;

// Typed into, deleted from, broken into lines and undone by the keyboard, the source box keeps
// 加密 enabled exactly while it holds text.
TEST_F(MemoInTheMainWindowTest, EveryKeyedChangeOfTheSourceKeepsEncryptInStep) {
  TForm1& form = Start().Form1();
  ASSERT_TRUE(Reaches([&] { return GetFocus() == form.Memo2; }));
  Press({Key{VK_TAB}});
  ASSERT_TRUE(Reaches([&] { return GetFocus() == form.Memo1; }));
  struct Step {
    const char* name;
    std::vector<Stroke> strokes;
    std::wstring text;
    bool enabled;
  };
  const std::vector<Step> steps{
      {"a letter", {L"a"}, L"a", true},
      {"backspace", {Key{VK_BACK}}, L"", false},
      {"enter", {Key{VK_RETURN}}, L"\r\n", true},
      {"undo", {Key{'Z', kCtrl}}, L"", false},
      {"redo", {Key{'Y', kCtrl}}, L"\r\n", true},
      {"select all and delete", {Key{'A', kCtrl}, Key{VK_DELETE}}, L"", false},
      {"a space", {L" "}, L" ", true},
  };
  for (const Step& step : steps) {
    Press(step.strokes);
    EXPECT_TRUE(Reaches([&] { return TextOf(form.Memo1) == step.text; })) << step.name;
    EXPECT_EQ(Enabled(kN6), step.enabled) << step.name;
  }
}

// While an encryption runs, the source box takes no edit from the program's side either, and
// its text stays what the worker reads; afterwards it is editable again.
TEST_F(MemoInTheMainWindowTest, TheSourceIsReadOnlyWhileEncrypting) {
  TForm1& form = Start().Form1();
  TypeSource(L"你好1");
  std::vector<std::wstring> textAtBoxes;
  boxes_.WhenShown([&](const MessageBoxTestHook::Box&) {
    SendMessageW(form.Memo1, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"x"));
    textAtBoxes.push_back(TextOf(form.Memo1));
  });
  Choose(kN6);
  ASSERT_TRUE(WaitForWorkers());
  // The last box comes once the run has made the box editable again.
  EXPECT_EQ(textAtBoxes, (std::vector<std::wstring>{L"你好1", L"你好1", L"你好1x"}));
  EXPECT_FALSE(GetWindowLongPtrW(form.Memo1, GWL_STYLE) & ES_READONLY);
}

}  // namespace
}  // namespace yanzhou::ui::testing
