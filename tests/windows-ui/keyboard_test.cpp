// The keyboard alone, as a user has it: every key goes through the system's input queue to
// whichever control Windows has given the focus; no test puts the focus anywhere itself.

#include <filesystem>
#include <string>

#include "platform/paths.h"
#include "win_ui_test.h"

#include <commctrl.h>

namespace yanzhou::ui::testing {
namespace {

using KeyboardTest = WinUiTest;
using namespace std::chrono_literals;

const std::wstring kRecognised = L"你打开了加密文件存放目录，请点击确定解密。";

[[nodiscard]] bool FocusReaches(HWND control) {
  return PumpUntil([control] { return GetFocus() == control; }, 5s);
}

[[nodiscard]] bool Active(HWND window) {
  return PumpUntil(
      [window] { return GetActiveWindow() == window && GetForegroundWindow() == window; }, 5s);
}

// A window of another program, as far as activation goes: the user goes there and back.
struct OtherWindow {
  OtherWindow()
      : handle(CreateWindowExW(0, L"STATIC", L"another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                               0, 0, 200, 100, nullptr, nullptr, GetModuleHandleW(nullptr),
                               nullptr)) {}
  ~OtherWindow() { DestroyWindow(handle); }
  OtherWindow(const OtherWindow&) = delete;
  OtherWindow& operator=(const OtherWindow&) = delete;
  HWND handle;
};

// The main window comes up with the keyboard in the first box of the tab order, Tab and
// Shift+Tab go round the two boxes, and typed text goes where the focus is.
TEST_F(KeyboardTest, TheMainWindowTakesTheKeyboardFromTheStart) {
  TForm1& form = Start().Form1();
  ASSERT_TRUE(Active(form.Handle()));
  ASSERT_TRUE(FocusReaches(form.Memo2)) << "the focus is on " << GetFocus();
  struct Step {
    const char* name;
    WORD key;
    bool shift;
    HWND focus;
  };
  const Step steps[] = {
      {"Tab", VK_TAB, false, form.Memo1},
      {"Shift+Tab", VK_TAB, true, form.Memo2},
      {"Tab again", VK_TAB, false, form.Memo1},
      {"a letter", 'A', false, form.Memo1},
  };
  for (const Step& step : steps) {
    PressKey(step.key, step.shift);
    EXPECT_TRUE(FocusReaches(step.focus)) << step.name;
  }
  EXPECT_TRUE(PumpUntil([&] { return TextOf(form.Memo1) == L"a"; }, 5s)) << TextOf(form.Memo1);
  EXPECT_EQ(TextOf(form.Memo2), L"");
}

// The focus comes back to the box that had it: after a command's box is closed with Enter,
// and after the user has been in another program.
TEST_F(KeyboardTest, TheFocusComesBackWhereItWas) {
  TForm1& form = Start().Form1();
  ASSERT_TRUE(FocusReaches(form.Memo2));
  PressKey(VK_TAB);
  ASSERT_TRUE(FocusReaches(form.Memo1));

  boxes_.LeaveModalBoxesOpen(true);
  boxes_.WhenShown([](const MessageBoxTestHook::Box&) { PressKey(VK_RETURN); });
  Choose(kN6);  // nothing to encrypt: 请输入待加密字符串
  ASSERT_EQ(Texts(), std::vector<std::wstring>{L"请输入待加密字符串"});
  EXPECT_EQ(boxes_.Boxes().front().owner, form.Handle());
  EXPECT_TRUE(Active(form.Handle()));
  EXPECT_TRUE(FocusReaches(form.Memo1));

  {
    const OtherWindow other;
    SetForegroundWindow(other.handle);
    ASSERT_TRUE(Active(other.handle));
    SetForegroundWindow(form.Handle());
    EXPECT_TRUE(Active(form.Handle()));
    EXPECT_TRUE(FocusReaches(form.Memo1));
  }
  PressKey('B');
  EXPECT_TRUE(PumpUntil([&] { return TextOf(form.Memo1) == L"b"; }, 5s));
}

// From 操作 → 解密 to 确定 without the mouse: the chooser opens with the keyboard in its
// directory list; Down and Enter walk to a result folder; Enter closes the recognition box,
// whose owner the chooser is, and the chooser has the keyboard again; Tab goes on to 确定.
TEST_F(KeyboardTest, TheChooserIsUsedFromTheKeyboardAlone) {
  const std::string result = EncryptedFolder(u"键盘");
  ProgramWindows& windows = Start();
  TForm3& chooser = windows.Form3();
  Choose(kN7);
  ASSERT_TRUE(Active(chooser.Handle()));
  ASSERT_TRUE(FocusReaches(chooser.DirectoryListBox1)) << "the focus is on " << GetFocus();
  // The folder is read on a thread of its own; the keys are for its entries.
  ASSERT_TRUE(PumpUntil([&] {
    return SendMessageW(chooser.DirectoryListBox1, LB_GETCOUNT, 0, 0) > 0 &&
           !chooser.Model().Listing();
  }));

  boxes_.LeaveModalBoxesOpen(true);
  boxes_.WhenShown([](const MessageBoxTestHook::Box&) { PressKey(VK_RETURN); });
  // A letter goes to CrypteResult and then to StrCrypte; Result_1 is the only folder below.
  const std::string crypteResult = platform::JoinPath(Here(), "CrypteResult");
  const struct {
    std::string folder;
    WORD key;
  } steps[] = {
      {crypteResult, 'C'}, {platform::JoinPath(crypteResult, "StrCrypte"), 'S'}, {result, VK_DOWN}};
  for (const auto& [folder, key] : steps) {
    const auto before = SendMessageW(chooser.DirectoryListBox1, LB_GETCURSEL, 0, 0);
    PressKey(key);
    ASSERT_TRUE(PumpUntil(
        [&] { return SendMessageW(chooser.DirectoryListBox1, LB_GETCURSEL, 0, 0) != before; }, 5s));
    PressKey(VK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return chooser.Model().Directory() == folder; }, 5s))
        << folder << " is not " << chooser.Model().Directory() << "; the list stands on "
        << SendMessageW(chooser.DirectoryListBox1, LB_GETCURSEL, 0, 0) << " of "
        << SendMessageW(chooser.DirectoryListBox1, LB_GETCOUNT, 0, 0) << ", focus "
        << (GetFocus() == chooser.DirectoryListBox1);
  }
  ASSERT_TRUE(PumpUntil([&] { return !Texts().empty() && boxes_.OpenTexts().empty(); }, 5s));
  EXPECT_EQ(Texts(), std::vector<std::wstring>{kRecognised});
  EXPECT_EQ(boxes_.Boxes().front().owner, chooser.Handle());
  EXPECT_TRUE(Active(chooser.Handle()));
  EXPECT_TRUE(FocusReaches(chooser.DirectoryListBox1));

  for (HWND next : {chooser.DriveComboBox1, chooser.FileListBox1, chooser.Button1}) {
    PressKey(VK_TAB);
    EXPECT_TRUE(FocusReaches(next));
  }
  boxes_.LeaveModalBoxesOpen(false);
  boxes_.WhenShown(nullptr);
  PressKey(VK_SPACE);
  ASSERT_TRUE(PumpUntil([&] { return !IsWindowVisible(chooser.Handle()); }, 5s));
  ASSERT_TRUE(WaitForWorkers());
  EXPECT_EQ(TextOf(windows.Form1().Memo2), L"键盘\r\n");
}

// Typing the first letters of a folder in the directory list goes to it: the entries are
// indented by drawing, not by spaces before their names.
TEST_F(KeyboardTest, TypingALetterGoesToTheFolder) {
  for (const char* name : {"alpha", "beta", "gamma"}) {
    std::filesystem::create_directory(folder_ / name);
  }
  ProgramWindows& windows = Start();
  TForm3& chooser = windows.Form3();
  Choose(kN7);
  ASSERT_TRUE(Active(chooser.Handle()));
  ASSERT_TRUE(FocusReaches(chooser.DirectoryListBox1));
  // The folder is read on a thread of its own; the letters are for its entries.
  ASSERT_TRUE(PumpUntil([&] {
    return SendMessageW(chooser.DirectoryListBox1, LB_GETCOUNT, 0, 0) > 0 &&
           !chooser.Model().Listing();
  }));
  const auto selectedText = [&] {
    const auto index = SendMessageW(chooser.DirectoryListBox1, LB_GETCURSEL, 0, 0);
    if (index < 0) return std::wstring();
    std::wstring text(
        static_cast<size_t>(SendMessageW(chooser.DirectoryListBox1, LB_GETTEXTLEN, index, 0)) + 1,
        L'\0');
    SendMessageW(chooser.DirectoryListBox1, LB_GETTEXT, index,
                 reinterpret_cast<LPARAM>(text.data()));
    text.resize(text.size() - 1);
    return text;
  };
  struct Step {
    WORD key;
    const wchar_t* selected;
  };
  const Step steps[] = {{'G', L"gamma"}, {'P', L"picture"}, {'B', L"beta"}};
  for (const Step& step : steps) {
    PressKey(step.key);
    EXPECT_TRUE(PumpUntil([&] { return selectedText() == step.selected; }, 5s))
        << "after " << static_cast<char>(step.key) << " the list stands on "
        << ::testing::PrintToString(selectedText());
  }
}

std::wstring ClipboardText() {
  if (!OpenClipboard(nullptr)) return L"(the clipboard is held)";
  std::wstring text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* units = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = units;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

// Ctrl+C in a box copies it whole, as a system message box does; a path is never broken
// inside itself, however long: each line of the text is one line of the box.
TEST_F(KeyboardTest, CtrlCCopiesABoxAndPathsStayWhole) {
  Start();
  boxes_.HoldModelessBoxes(true);
  const std::wstring path =
      L"C:\\users\\someone\\Documents\\a rather long folder name\\CrypteResult\\StrCrypte\\"
      L"Result_12";
  struct Case {
    const char* name;
    std::wstring text;
    int lines;
    std::wstring copied;
  };
  const std::wstring rule = L"---------------------------\r\n";
  const Case cases[] = {
      {"a long path", L"加密完成，可以打开" + path + L"解密！", 1,
       rule + L"关于\r\n" + rule + L"加密完成，可以打开" + path + L"解密！\r\n" + rule +
           L"确定   \r\n" + rule},
      {"two lines", L"解密失败\n" + path, 2,
       rule + L"关于\r\n" + rule + L"解密失败\r\n" + path + L"\r\n" + rule + L"确定   \r\n" + rule},
  };
  for (const Case& each : cases) {
    MessageBox::About(L"关于", each.text);
    ASSERT_TRUE(PumpUntil([&] { return boxes_.OpenTexts().size() == 1; }, 5s)) << each.name;
    const HWND box = boxes_.Boxes().back().window;
    ASSERT_TRUE(Active(box)) << each.name;
    const HWND text = FindWindowExW(box, nullptr, L"EDIT", nullptr);
    ASSERT_NE(text, nullptr) << each.name;
    EXPECT_EQ(SendMessageW(text, EM_GETLINECOUNT, 0, 0), each.lines) << each.name;
    PressKey('C', false, true);
    EXPECT_TRUE(PumpUntil([&] { return ClipboardText() == each.copied; }, 5s))
        << each.name << ": " << ::testing::PrintToString(ClipboardText());
    PressKey(VK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return boxes_.OpenTexts().empty(); }, 5s)) << each.name;
  }
}

}  // namespace
}  // namespace yanzhou::ui::testing
