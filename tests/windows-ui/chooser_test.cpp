
#include <cstdlib>
#include <filesystem>

#include "platform/paths.h"
#include "platform/wide_text_windows.h"
#include "ui/windows/dpi.h"
#include "win_ui_test.h"

#include <commctrl.h>

namespace yanzhou::ui::testing {
namespace {

using ChooserTest = WinUiTest;

const std::wstring kRecognised = L"你打开了加密文件存放目录，请点击确定解密。";

std::wstring Wide(const std::string& utf8) {
  return platform::WideFromUtf8(utf8);
}

std::wstring ItemText(HWND list, int index, UINT lengthMessage, UINT textMessage) {
  std::wstring text(static_cast<size_t>(SendMessageW(list, lengthMessage, index, 0)) + 1, L'\0');
  SendMessageW(list, textMessage, index, reinterpret_cast<LPARAM>(text.data()));
  text.resize(text.size() - 1);
  return text;
}

std::vector<std::wstring> ListItems(HWND list) {
  std::vector<std::wstring> items;
  const auto count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  for (int index = 0; index < count; ++index) {
    items.push_back(ItemText(list, index, LB_GETTEXTLEN, LB_GETTEXT));
  }
  return items;
}

void OpenChooser(WinUiTest& test, HWND mainWindow, TForm3& chooser) {
  ChooseIn(mainWindow, kN7);
  ASSERT_TRUE(PumpUntil([&] {
    return IsWindowVisible(chooser.Handle()) &&
           SendMessageW(chooser.DirectoryListBox1, LB_GETCOUNT, 0, 0) > 0 &&
           !chooser.Model().Listing();
  }));
  (void)test;
}

TEST_F(ChooserTest, LayoutAndFirstShowing) {
  ProgramWindows& windows = Start();
  TForm3& chooser = windows.Form3();
  EXPECT_FALSE(IsWindowVisible(chooser.Handle()));
  OpenChooser(*this, windows.Form1().Handle(), chooser);
  // Owned by the main window, so it stays above it; sizeable, with the usual buttons.
  EXPECT_EQ(GetWindow(chooser.Handle(), GW_OWNER), windows.Form1().Handle());
  EXPECT_EQ(TextOf(chooser.Handle()), L"请选择解密文件夹");
  const auto style = GetWindowLongPtrW(chooser.Handle(), GWL_STYLE);
  EXPECT_TRUE(style & WS_THICKFRAME);
  const Dpi dpi = DpiOf(chooser.Handle());
  RECT client{};
  GetClientRect(chooser.Handle(), &client);
  namespace layout = forms::layout::form3;
  EXPECT_EQ(client.right, dpi(layout::kClient.width));
  EXPECT_EQ(client.bottom, dpi(layout::kClient.height));
  const Place places[] = {
      {"DirectoryListBox1", chooser.DirectoryListBox1, layout::kDirectoryListBox1},
      {"FileListBox1", chooser.FileListBox1, layout::kFileListBox1},
      {"Button1", chooser.Button1, layout::kButton1},
  };
  ExpectPlaces(dpi, places);
  const RECT drive = RectInParent(chooser.DriveComboBox1);
  EXPECT_EQ(drive.left, dpi(layout::kDriveComboBox1.left));
  EXPECT_EQ(drive.top, dpi(layout::kDriveComboBox1.top));
  EXPECT_EQ(drive.right - drive.left, dpi(layout::kDriveComboBox1.width));
  EXPECT_EQ(TextOf(chooser.Button1), L"确定");
  EXPECT_EQ(SendMessageW(chooser.FileListBox1, LB_GETITEMHEIGHT, 0, 0),
            dpi(layout::kListItemHeight));
  // Tab order: the directory list, the drive selector, the file list, 确定.
  HWND order[] = {chooser.DirectoryListBox1, chooser.DriveComboBox1, chooser.FileListBox1,
                  chooser.Button1};
  for (size_t index = 0; index + 1 < std::size(order); ++index) {
    EXPECT_EQ(GetNextDlgTabItem(chooser.Handle(), order[index], FALSE), order[index + 1]) << index;
  }

  // It opens in the current folder, with the drives of the system and the sorted files.
  const forms::FolderChooserModel& model = chooser.Model();
  EXPECT_EQ(model.Directory(), Here());
  const auto drives = SendMessageW(chooser.DriveComboBox1, CB_GETCOUNT, 0, 0);
  EXPECT_EQ(drives, static_cast<LRESULT>(model.Drives().size()));
  EXPECT_GE(drives, 1);
  const auto selected = SendMessageW(chooser.DriveComboBox1, CB_GETCURSEL, 0, 0);
  ASSERT_GE(selected, 0);
  EXPECT_EQ(
      ItemText(chooser.DriveComboBox1, static_cast<int>(selected), CB_GETLBTEXTLEN, CB_GETLBTEXT),
      Wide(model.CurrentDrive()));
  std::vector<std::wstring> files;
  for (const std::string& name : model.Files()) files.push_back(Wide(name));
  EXPECT_EQ(ListItems(chooser.FileListBox1), files);
  const std::vector<std::wstring> folders = ListItems(chooser.DirectoryListBox1);
  ASSERT_EQ(folders.size(), model.FolderChain().size() + model.SubFolders().size());
  EXPECT_EQ(SendMessageW(chooser.DirectoryListBox1, LB_GETCURSEL, 0, 0),
            static_cast<LRESULT>(model.FolderChain().size() - 1));
  EXPECT_TRUE(boxes_.Texts().empty());
}

// Decrypt while the chooser is open brings the one chooser to the front.
TEST_F(ChooserTest, DecryptShowsTheOneChooser) {
  ProgramWindows& windows = Start();
  OpenChooser(*this, windows.Form1().Handle(), windows.Form3());
  SetForegroundWindow(windows.Form1().Handle());
  ChooseIn(windows.Form1().Handle(), kN7);
  ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == windows.Form3().Handle(); }));
  int choosers = 0;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM count) {
        if (IsWindowVisible(window) && TextOf(window) == L"请选择解密文件夹") {
          ++*reinterpret_cast<int*>(count);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&choosers));
  EXPECT_EQ(choosers, 1);
}

// The whole road: type, 加密, every box in order, Result_1; 解密, walk the chooser to it, the
// recognition message, 确定, and the text comes back into 解密串.
TEST_F(ChooserTest, WholeRoadThroughBothWindows) {
  ProgramWindows& windows = Start();
  TForm1& form = windows.Form1();
  // Ideographs, letters and the space from the code table; digits and the line break raw.
  const std::wstring source = L"砚舟 yanzhou\r\n第二行 123";
  TypeSource(source);
  Choose(kN6);
  ASSERT_TRUE(WaitForWorkers());
  const std::string result = platform::JoinPath(
      platform::JoinPath(platform::JoinPath(Here(), "CrypteResult"), "StrCrypte"), "Result_1");
  ASSERT_TRUE(std::filesystem::is_directory(result)) << ::testing::PrintToString(Texts());
  ASSERT_EQ(Texts().size(), 3U);
  EXPECT_EQ(Texts()[2], L"加密完成，可以打开" + Wide(result) + L"解密！");

  OpenChooser(*this, form.Handle(), windows.Form3());
  WalkInto(result);
  EXPECT_EQ(Texts().size(), 4U);
  EXPECT_EQ(Texts().back(), kRecognised);
  EXPECT_EQ(boxes_.Boxes().back().kind, BoxKind::Command);
  EXPECT_EQ(windows.Form3().Model().DecryptFolder, result);
  EXPECT_EQ(ListItems(windows.Form3().FileListBox1),
            (std::vector<std::wstring>{L"Data.dat", L"Encode.dat", L"Select.dat"}));

  SendMessageW(windows.Form3().Button1, BM_CLICK, 0, 0);
  EXPECT_FALSE(IsWindowVisible(windows.Form3().Handle()));
  ASSERT_TRUE(WaitForWorkers());
  const std::vector<std::wstring> texts = Texts();
  ASSERT_GE(texts.size(), 4U);
  EXPECT_EQ(std::vector<std::wstring>(texts.begin() + 4, texts.end()),
            (std::vector<std::wstring>{L"解密端总共有：" + std::to_wstring(source.size()) + L"字符",
                                       L"解密成功！"}));
  EXPECT_EQ(TextOf(form.Memo2), source + L"\r\n");
  EXPECT_EQ(SendMessageW(form.ProgressBar1, PBM_GETPOS, 0, 0), static_cast<LRESULT>(source.size()));
}

// The box still on the screen with this text, or null.
HWND OpenBoxWithText(const MessageBoxTestHook& boxes, const std::wstring& text) {
  for (const MessageBoxTestHook::Box& box : boxes.Boxes()) {
    if (box.text == text && IsWindow(box.window) && IsWindowVisible(box.window)) return box.window;
  }
  return nullptr;
}

// A decryption started in the chooser reports over the chooser while the chooser is on the
// screen, and over the main window once 确定 has hidden it.
TEST_F(ChooserTest, WorkerBoxesStandOverTheChooserWhileItIsShown) {
  const std::string result = EncryptedFolder(u"你好");
  ProgramWindows& windows = Start();
  TForm1& form = windows.Form1();
  TForm3& chooser = windows.Form3();
  boxes_.HoldModelessBoxes(true);
  OpenChooser(*this, form.Handle(), chooser);
  WalkInto(result);
  SendMessageW(chooser.Button1, BM_CLICK, 0, 0);
  const std::wstring length = L"解密端总共有：2字符";
  ASSERT_TRUE(PumpUntil([&] { return OpenBoxWithText(boxes_, length) != nullptr; }));
  EXPECT_EQ(GetWindow(OpenBoxWithText(boxes_, length), GW_OWNER), form.Handle());

  // 解密 shows the chooser again while the worker waits for its box.
  OpenChooser(*this, form.Handle(), chooser);
  ASSERT_TRUE(boxes_.Answer(length));
  const std::wstring done = L"解密成功！";
  ASSERT_TRUE(PumpUntil([&] { return OpenBoxWithText(boxes_, done) != nullptr; }));
  const HWND box = OpenBoxWithText(boxes_, done);
  EXPECT_EQ(GetWindow(box, GW_OWNER), chooser.Handle());
  EXPECT_EQ(boxes_.Boxes().back().owner, chooser.Handle());
  boxes_.AnswerAll();
  ASSERT_TRUE(WaitForWorkers());
  EXPECT_EQ(TextOf(form.Memo2), L"你好\r\n");
}

// Selecting another file of a result folder says so again; Enter in the directory list
// enters a folder as a double-click does.
TEST_F(ChooserTest, KeyboardAndSelectionInTheLists) {
  const std::string result = EncryptedFolder(u"你好1");
  ProgramWindows& windows = Start();
  TForm3& chooser = windows.Form3();
  OpenChooser(*this, windows.Form1().Handle(), chooser);
  const std::string crypteResult = platform::JoinPath(Here(), "CrypteResult");
  int index = -1;
  for (size_t each = 0; each < chooser.Model().SubFolders().size(); ++each) {
    if (chooser.Model().SubFolders()[each].path == crypteResult) {
      index = static_cast<int>(chooser.Model().FolderChain().size() + each);
    }
  }
  ASSERT_GE(index, 0);
  SetFocus(chooser.DirectoryListBox1);
  SendMessageW(chooser.DirectoryListBox1, LB_SETCURSEL, index, 0);
  PostMessageW(chooser.DirectoryListBox1, WM_KEYDOWN, VK_RETURN, 0);
  ASSERT_TRUE(PumpUntil([&] { return chooser.Model().Directory() == crypteResult; }));
  WalkInto(result);
  ASSERT_EQ(Texts(), std::vector<std::wstring>{kRecognised});
  ClickItem(chooser.FileListBox1, 2, false);
  ASSERT_TRUE(PumpUntil([&] { return Texts().size() == 2; }));
  EXPECT_EQ(Texts().back(), kRecognised);
}

// A folder written by the Linux program decrypts in this window. The stage of the Windows
// build gives it through YANZHOU_LINUX_FOLDER, with the text it holds in YANZHOU_LINUX_TEXT
// (a UTF-8 file, line breaks as LF, none at the end).
TEST_F(ChooserTest, FolderWrittenOnLinuxDecryptsHere) {
  const char* folder = std::getenv("YANZHOU_LINUX_FOLDER");
  const char* textFile = std::getenv("YANZHOU_LINUX_TEXT");
  if (folder == nullptr || textFile == nullptr) GTEST_SKIP() << "no folder from Linux given";
  std::string text = yanzhou::testing::ReadFileBytes(textFile);
  std::wstring expected;
  for (const wchar_t unit : platform::WideFromUtf8(text)) {
    if (unit == L'\n') expected += L'\r';
    expected += unit;
  }
  expected += L"\r\n";
  const std::string copy = platform::JoinPath(Here(), "from-linux");
  std::filesystem::copy(folder, copy);
  ProgramWindows& windows = Start();
  OpenChooser(*this, windows.Form1().Handle(), windows.Form3());
  WalkInto(copy);
  ASSERT_EQ(windows.Form3().Model().DecryptFolder, copy);
  SendMessageW(windows.Form3().Button1, BM_CLICK, 0, 0);
  ASSERT_TRUE(WaitForWorkers());
  EXPECT_EQ(Texts().back(), L"解密成功！");
  EXPECT_EQ(TextOf(windows.Form1().Memo2), expected);
}

}  // namespace
}  // namespace yanzhou::ui::testing
