
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/paths.h"
#include "platform/wide_text_windows.h"
#include "ui/windows/dpi.h"
#include "win_ui_test.h"

#include <commctrl.h>
#include "workeroperations/detached_worker.h"

namespace yanzhou::ui::testing {
namespace {

using MainWindowTest = WinUiTest;

std::wstring Wide(const std::string& utf8) {
  return platform::WideFromUtf8(utf8);
}

// Every size and position is the layout's, scaled by the window's DPI over 96.
TEST_F(MainWindowTest, LayoutAsTheUserSeesIt) {
  TForm1& form = Start().Form1();
  const Dpi dpi = DpiOf(form.Handle());
  // The manifest makes the program aware of each monitor's DPI.
  EXPECT_EQ(GetAwarenessFromDpiAwarenessContext(GetThreadDpiAwarenessContext()),
            DPI_AWARENESS_PER_MONITOR_AWARE);
  if (const char* expected = std::getenv("YANZHOU_EXPECTED_DPI")) {
    EXPECT_EQ(dpi.Value(), static_cast<UINT>(std::atoi(expected)));
  }
  EXPECT_EQ(TextOf(form.Handle()), L"砚舟加解密工具v1.0");
  RECT client{};
  GetClientRect(form.Handle(), &client);
  namespace layout = forms::layout::form1;
  EXPECT_EQ(client.right, dpi(layout::kClient.width));
  EXPECT_EQ(client.bottom, dpi(layout::kClient.height));
  const auto style = GetWindowLongPtrW(form.Handle(), GWL_STYLE);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_FALSE(style & WS_THICKFRAME);
  EXPECT_TRUE(IsWindowVisible(form.Handle()));

  const Place places[] = {
      {"Label2", form.Label2, layout::kLabel2},
      {"Label3", form.Label3, layout::kLabel3},
      {"ProgressBar1", form.ProgressBar1, layout::kProgressBar1},
      {"Memo2", form.Memo2, layout::kMemo2},
      {"Memo1", form.Memo1, layout::kMemo1},
  };
  ExpectPlaces(dpi, places);
  const RECT label1 = RectInParent(form.Label1);
  EXPECT_EQ(label1.left, dpi(layout::kLabel1.left));
  EXPECT_EQ(label1.top, dpi(layout::kLabel1.top));
  EXPECT_EQ(TextOf(form.Label2), L"源串");
  EXPECT_EQ(TextOf(form.Label3), L"解密串");

  EXPECT_EQ(SendMessageW(form.ProgressBar1, PBM_GETRANGE, FALSE, 0), layout::kProgressMaximum);
  EXPECT_EQ(SendMessageW(form.ProgressBar1, PBM_GETRANGE, TRUE, 0), 0);
  EXPECT_EQ(SendMessageW(form.ProgressBar1, PBM_GETPOS, 0, 0), 0);
  for (HWND memo : {form.Memo1, form.Memo2}) {
    const auto memoStyle = GetWindowLongPtrW(memo, GWL_STYLE);
    EXPECT_TRUE(memoStyle & ES_MULTILINE);
    EXPECT_TRUE(memoStyle & ES_AUTOHSCROLL);  // no word wrap
    EXPECT_TRUE(memoStyle & ES_WANTRETURN);
    EXPECT_FALSE(memoStyle & (WS_HSCROLL | WS_VSCROLL));
    EXPECT_FALSE(memoStyle & ES_READONLY);
    EXPECT_EQ(TextOf(memo), L"");
  }
  // The forms' font at the window's DPI.
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(form.Memo1, WM_GETFONT, 0, 0)), sizeof font,
             &font);
  const std::u16string_view face = forms::layout::kFontFace;
  EXPECT_EQ(std::wstring(font.lfFaceName), std::wstring(face.begin(), face.end()));
  EXPECT_EQ(font.lfHeight, -dpi(forms::layout::kFontPixelHeight));
}

TEST_F(MainWindowTest, MenuWithItsCaptions) {
  TForm1& form = Start().Form1();
  struct Entry {
    int menu;
    int item;
    const wchar_t* caption;
    int command;
    bool enabled;
  };
  const Entry entries[] = {
      {0, -1, L"文件", 0, true},
      {0, 0, L"关闭软件", kN5, true},
      {1, -1, L"操作", 0, true},
      {1, 0, L"加密", kN6, false},
      {1, 1, L"口令加密…", kSealedEncrypt, false},
      {1, 2, L"解密", kN7, true},
      {2, -1, L"关于", 0, true},
      {2, 0, L"作者", kN8, true},
  };
  EXPECT_EQ(GetMenuItemCount(form.MainMenu1), 3);
  for (const Entry& entry : entries) {
    HMENU menu = entry.item < 0 ? form.MainMenu1 : GetSubMenu(form.MainMenu1, entry.menu);
    const int item = entry.item < 0 ? entry.menu : entry.item;
    wchar_t caption[64] = {};
    GetMenuStringW(menu, static_cast<UINT>(item), caption, 64, MF_BYPOSITION);
    EXPECT_STREQ(caption, entry.caption);
    if (entry.command != 0) {
      EXPECT_EQ(static_cast<int>(GetMenuItemID(menu, item)), entry.command) << caption;
      EXPECT_EQ(Enabled(static_cast<MenuCommand>(entry.command)), entry.enabled) << caption;
    }
  }
}

TEST_F(MainWindowTest, EncryptFollowsTheSourceText) {
  Start();
  struct Step {
    const wchar_t* text;
    bool enabled;
  };
  const Step steps[] = {{L"a", true}, {L"", false}, {L"\r\n", true}, {L" ", true}, {L"", false}};
  for (const Step& step : steps) {
    TypeSource(step.text);
    EXPECT_EQ(Enabled(kN6), step.enabled) << ::testing::PrintToString(std::wstring(step.text));
  }
}

// Tab leaves a memo for the other one, Memo2 before Memo1; Enter stays a line break.
TEST_F(MainWindowTest, TabMovesBetweenTheMemosAndEnterBreaksTheLine) {
  TForm1& form = Start().Form1();
  SetFocus(form.Memo2);
  SendMessageW(form.Memo2, WM_KEYDOWN, VK_TAB, 0);
  EXPECT_EQ(GetFocus(), form.Memo1);
  SendMessageW(form.Memo1, WM_KEYDOWN, VK_TAB, 0);
  EXPECT_EQ(GetFocus(), form.Memo2);
  SetFocus(form.Memo1);
  for (const wchar_t key : {L'a', L'\r', L'b'}) SendMessageW(form.Memo1, WM_CHAR, key, 0);
  EXPECT_EQ(TextOf(form.Memo1), L"a\r\nb");
  EXPECT_TRUE(Enabled(kN6));
}

TEST_F(MainWindowTest, WholeEncryptionFromTheMenu) {
  TForm1& form = Start().Form1();
  std::vector<bool> readOnlyAtBoxes;
  boxes_.WhenShown([&](const MessageBoxTestHook::Box&) {
    readOnlyAtBoxes.push_back(GetWindowLongPtrW(form.Memo1, GWL_STYLE) & ES_READONLY);
  });
  TypeSource(L"你好1");
  Choose(kN6);
  ASSERT_TRUE(WaitForWorkers());

  const std::string strCrypte =
      platform::JoinPath(platform::JoinPath(Here(), "CrypteResult"), "StrCrypte");
  const std::string result = platform::JoinPath(strCrypte, "Result_1");
  EXPECT_EQ(Texts(), (std::vector<std::wstring>{
                         L"随机码表生成了：20983个随机值，请等待加密完成",
                         L"加密成功，总共处理了3个字符,工具单次能处理的最大字符个数为100000",
                         L"加密完成，可以打开" + Wide(result) + L"解密！"}));
  EXPECT_EQ(readOnlyAtBoxes, (std::vector<bool>{true, true, false}));
  // A worker's box: the program's title, owned by the main window, which stays usable.
  for (const MessageBoxTestHook::Box& box : boxes_.Boxes()) {
    EXPECT_EQ(box.kind, BoxKind::Worker);
    EXPECT_EQ(box.caption, ApplicationTitle());
    EXPECT_EQ(box.owner, form.Handle());
    EXPECT_FALSE(box.ownerDisabled);
  }
  EXPECT_EQ(TextOf(form.Label1), L"加密结果存放目录为:" + Wide(strCrypte));
  EXPECT_EQ(std::filesystem::file_size(platform::JoinPath(result, "Data.dat")), 24U);
  EXPECT_EQ(std::filesystem::file_size(platform::JoinPath(result, "Encode.dat")), 83932U);
  EXPECT_EQ(std::filesystem::file_size(platform::JoinPath(result, "Select.dat")), 8U);
  EXPECT_FALSE(GetWindowLongPtrW(form.Memo1, GWL_STYLE) & ES_READONLY);
}

// A result folder takes the number after the folders StrCrypte holds, or the first free one
// from there: a gap left by a deleted result, or a file holding the name, moves it on, and
// what held the names is left as it was.
TEST_F(MainWindowTest, EncryptionTakesTheNextFreeResultFolder) {
  const std::string strCrypte =
      platform::JoinPath(platform::JoinPath(Here(), "CrypteResult"), "StrCrypte");
  const auto in = [&](const char* name) { return platform::JoinPath(strCrypte, name); };
  const std::string earlier = platform::JoinPath(in("Result_2"), "Data.dat");
  std::filesystem::create_directories(in("Result_2"));
  yanzhou::testing::WriteFileBytes(earlier, "earlier result");
  struct Step {
    const char* fileHoldingAName;  // put into StrCrypte before 加密, if any
    const char* written;
  };
  const Step steps[] = {
      {nullptr, "Result_3"},     // Result_1 was deleted: one folder gives 2, which is taken
      {"Result_4", "Result_5"},  // two folders give 3, which is taken, and a file has 4
  };
  Start();
  for (const Step& step : steps) {
    if (step.fileHoldingAName != nullptr) {
      yanzhou::testing::WriteFileBytes(in(step.fileHoldingAName), "not a folder");
    }
    TypeSource(L"下一个结果");
    Choose(kN6);
    ASSERT_TRUE(WaitForWorkers()) << step.written;
    const std::string result = in(step.written);
    EXPECT_EQ(Texts().back(), L"加密完成，可以打开" + Wide(result) + L"解密！");
    for (const char* file : {"Data.dat", "Encode.dat", "Select.dat"}) {
      EXPECT_TRUE(std::filesystem::is_regular_file(platform::JoinPath(result, file)))
          << step.written << " " << file;
    }
  }
  EXPECT_EQ(yanzhou::testing::ReadFileBytes(earlier), "earlier result");
  EXPECT_EQ(yanzhou::testing::ReadFileBytes(in("Result_4")), "not a folder");
  EXPECT_FALSE(std::filesystem::exists(in("Result_1")));
}

// The command's own boxes are modal: the main window takes no input while one is open.
TEST_F(MainWindowTest, EncryptRefusedWithItsOwnModalBox) {
  struct Case {
    const char* name;
    bool workspaceBlocked;
    const wchar_t* source;
    const wchar_t* message;
  };
  const Case cases[] = {
      // Below the sentence: the folder that could not be made, then the system's reason.
      {"no workspace", true, L"你好", L"加密临时文件夹创建失败\n无法创建文件夹"},
      {"empty text", false, L"", L"请输入待加密字符串"},
  };
  for (const Case& each : cases) {
    TempFolder folder;
    ScopedCurrentDirectory here(folder.Path());
    PutPictureInto(folder);
    if (each.workspaceBlocked) std::ofstream(folder / "CrypteResult") << "a file";
    MessageBoxTestHook boxes;
    ProgramWindows windows;
    boxes.WatchWindow(windows.Form1().Handle());
    windows.Form1().Show();
    TypeInto(windows.Form1().Memo1, each.source);
    ChooseIn(windows.Form1().Handle(), kN6);
    ASSERT_EQ(boxes.Texts().size(), 1U) << each.name << ::testing::PrintToString(boxes.Texts());
    const MessageBoxTestHook::Box& box = boxes.Boxes().front();
    if (each.workspaceBlocked) {
      const std::wstring where =
          each.message + platform::WideFromUtf8(folder / "CrypteResult") + L"：";
      EXPECT_TRUE(box.text.starts_with(where) && box.text.size() > where.size()) << each.name;
    } else {
      EXPECT_EQ(box.text, each.message) << each.name;
    }
    EXPECT_EQ(box.kind, BoxKind::Command) << each.name;
    EXPECT_EQ(box.caption, ApplicationTitle()) << each.name;
    EXPECT_TRUE(box.ownerDisabled) << each.name;
    EXPECT_TRUE(IsWindowEnabled(windows.Form1().Handle())) << each.name;
    EXPECT_FALSE(GetWindowLongPtrW(windows.Form1().Memo1, GWL_STYLE) & ES_READONLY) << each.name;
    EXPECT_EQ(RunningWorkerCount(), 0) << each.name;
  }
}

TEST_F(MainWindowTest, AboutBoxesBlockNothing) {
  TForm1& form = Start().Form1();
  boxes_.HoldModelessBoxes(true);
  Choose(kN8);
  Choose(kN8);
  ASSERT_TRUE(PumpUntil([&] { return boxes_.OpenTexts().size() == 2; }));
  for (const MessageBoxTestHook::Box& box : boxes_.Boxes()) {
    EXPECT_EQ(box.kind, BoxKind::About);
    EXPECT_EQ(box.caption, L"关于砚舟");
    EXPECT_EQ(box.owner, nullptr);
    EXPECT_FALSE(box.ownerDisabled);
  }
  // The second stands a step down and right of the first, not on it.
  RECT first{};
  RECT second{};
  GetWindowRect(boxes_.Boxes()[0].window, &first);
  GetWindowRect(boxes_.Boxes()[1].window, &second);
  const Dpi dpi = DpiOf(form.Handle());
  EXPECT_EQ(second.left - first.left, dpi(24));
  EXPECT_EQ(second.top - first.top, dpi(24));
  EXPECT_TRUE(IsWindowEnabled(form.Handle()));
  TypeSource(L"还能输入");
  EXPECT_EQ(TextOf(form.Memo1), L"还能输入");
}

// While a worker's box is open the window goes on: typing, other commands, other workers.
TEST_F(MainWindowTest, WorkerBoxHoldsUpOnlyItsWorker) {
  TForm1& form = Start().Form1();
  boxes_.HoldModelessBoxes(true);
  TypeSource(L"你好");
  Choose(kN6);
  const std::wstring codeNumbers = L"随机码表生成了：20983个随机值，请等待加密完成";
  ASSERT_TRUE(PumpUntil([&] { return boxes_.OpenTexts().size() == 1; }));
  EXPECT_EQ(boxes_.OpenTexts().front(), codeNumbers);
  EXPECT_TRUE(IsWindowEnabled(form.Handle()));
  SetWindowTextW(form.Memo2, L"照常编辑");
  EXPECT_EQ(TextOf(form.Memo2), L"照常编辑");
  Choose(kN7);
  EXPECT_TRUE(IsWindowVisible(Form3().Handle()));
  EXPECT_TRUE(IsWindowEnabled(Form3().Handle()));
  ASSERT_TRUE(boxes_.Answer(codeNumbers));
  ASSERT_TRUE(
      PumpUntil([&] { return boxes_.OpenTexts().size() == 1 && boxes_.Texts().size() == 2; }));
}

// The window goes while a worker waits at its box: the box goes with it, the worker is let go
// and ends, and nothing waits for anything.
TEST_F(MainWindowTest, ClosingWhileAWorkerWaitsNeitherCrashesNorHangs) {
  TForm1& form = Start().Form1();
  boxes_.HoldModelessBoxes(true);
  TypeSource(L"你好");
  Choose(kN6);
  ASSERT_TRUE(PumpUntil([&] { return !boxes_.OpenTexts().empty(); }));
  const int quitsBefore = QuitRequests();
  PostMessageW(form.Handle(), WM_CLOSE, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return form.Handle() == nullptr; }));
  EXPECT_TRUE(boxes_.OpenTexts().empty());
  EXPECT_TRUE(WaitForWorkers());
  EXPECT_EQ(QuitRequests(), quitsBefore + 1);  // the program's loop would end here
}

// A folder written here decrypts with the Linux program: the stage of the Windows build gives
// a text in YANZHOU_WINDOWS_TEXT (a UTF-8 file, line breaks as LF, none at the end) and a
// folder YANZHOU_WINDOWS_RESULT to receive the result folder, which it then decrypts on Linux.
TEST_F(MainWindowTest, FolderForTheLinuxProgram) {
  const char* textFile = std::getenv("YANZHOU_WINDOWS_TEXT");
  const char* destination = std::getenv("YANZHOU_WINDOWS_RESULT");
  if (textFile == nullptr || destination == nullptr) GTEST_SKIP() << "no exchange asked for";
  std::wstring source;
  for (const wchar_t unit : platform::WideFromUtf8(yanzhou::testing::ReadFileBytes(textFile))) {
    if (unit == L'\n') source += L'\r';
    source += unit;
  }
  Start();
  TypeSource(source);
  Choose(kN6);
  ASSERT_TRUE(WaitForWorkers());
  const std::string result = platform::JoinPath(
      platform::JoinPath(platform::JoinPath(Here(), "CrypteResult"), "StrCrypte"), "Result_1");
  ASSERT_EQ(Texts().back(), L"加密完成，可以打开" + Wide(result) + L"解密！");
  std::filesystem::copy(result, destination);
}

}  // namespace
}  // namespace yanzhou::ui::testing
