// The chooser's lists as the user meets them in the Windows window: a large folder comes in
// whole and is recognised once, a folder entered meanwhile wins, the window may go while it
// lists, and showing it again shows what was made since.
#include <filesystem>
#include <fstream>

#include "platform/paths.h"
#include "platform/wide_text_windows.h"
#include "win_ui_test.h"

namespace yanzhou::ui::testing {
namespace {

using ChooserListingTest = WinUiTest;

const std::wstring kRecognised = L"你打开了加密文件存放目录，请点击确定解密。";

std::filesystem::path Numbered(const std::string& folder, char letter, int number) {
  std::string name(1, letter);
  name += std::to_string(number);
  return std::filesystem::path(platform::WideFromUtf8(folder)) / platform::WideFromUtf8(name);
}

// A folder of many empty files, the two result files among them, and some sub-folders.
std::string LargeFolder(const std::string& path, int files, int folders) {
  std::filesystem::create_directory(platform::WideFromUtf8(path));
  for (int index = 0; index < files - 2; ++index) std::ofstream(Numbered(path, 'f', index));
  for (const char* name : {"Data.dat", "Select.dat"}) {
    yanzhou::testing::WriteFileBytes(platform::JoinPath(path, name), "");
  }
  for (int index = 0; index < folders; ++index) {
    std::filesystem::create_directory(Numbered(path, 'd', index));
  }
  return path;
}

int Count(HWND list) {
  return static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
}

std::wstring ItemText(HWND list, int index) {
  std::wstring text(static_cast<size_t>(SendMessageW(list, LB_GETTEXTLEN, index, 0)) + 1, L'\0');
  SendMessageW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  text.resize(text.size() - 1);
  return text;
}

void OpenChooser(WinUiTest& test, TForm3& chooser) {
  (void)test;
  ASSERT_TRUE(PumpUntil([&] {
    return IsWindowVisible(chooser.Handle()) && Count(chooser.DirectoryListBox1) > 0 &&
           !chooser.Model().Listing();
  }));
}

TEST_F(ChooserListingTest, LargeFolderComesInWholeAndIsRecognisedOnce) {
  const std::string large = LargeFolder(folder_ / "large", 3000, 200);
  ProgramWindows& windows = Start();
  Choose(kN7);
  OpenChooser(*this, windows.Form3());
  EnterFolder(large);
  TForm3& chooser = windows.Form3();
  EXPECT_EQ(Count(chooser.FileListBox1), 3000);
  EXPECT_EQ(Count(chooser.DirectoryListBox1),
            static_cast<int>(chooser.Model().FolderChain().size()) + 200);
  EXPECT_EQ(Texts(), std::vector<std::wstring>{kRecognised});
  EXPECT_EQ(chooser.Model().DecryptFolder, large);
}

TEST_F(ChooserListingTest, FolderEnteredMidListingWins) {
  const std::string large = LargeFolder(folder_ / "large", 3000, 0);
  const std::string small = folder_ / "small";
  std::filesystem::create_directory(platform::WideFromUtf8(small));
  yanzhou::testing::WriteFileBytes(platform::JoinPath(small, "a.txt"), "");
  ProgramWindows& windows = Start();
  Choose(kN7);
  TForm3& chooser = windows.Form3();
  OpenChooser(*this, chooser);
  chooser.Model().DirectoryListBox1DblClick(large);
  chooser.Model().DirectoryListBox1DblClick(small);
  ASSERT_TRUE(PumpUntil([&] { return !chooser.Model().Listing(); }));
  EXPECT_EQ(chooser.Model().Directory(), small);
  EXPECT_EQ(Count(chooser.FileListBox1), 1);
  EXPECT_EQ(ItemText(chooser.FileListBox1, 0), L"a.txt");
  EXPECT_TRUE(Texts().empty());
}

TEST_F(ChooserListingTest, WindowsGoWhileListing) {
  const std::string large = LargeFolder(folder_ / "large", 3000, 0);
  ProgramWindows& windows = Start();
  Choose(kN7);
  OpenChooser(*this, windows.Form3());
  windows.Form3().Model().DirectoryListBox1DblClick(large);
  windows_.reset();
  ASSERT_TRUE(WaitForWorkers());
  EXPECT_TRUE(Texts().empty());
}

// Closed in StrCrypte, an encryption, shown again: the new Result_2 is listed; the file list
// is the same, so nothing is said.
TEST_F(ChooserListingTest, ShowingAgainShowsWhatWasMadeSince) {
  const std::string first = EncryptedFolder(u"第一");
  const std::string strCrypte = std::filesystem::path(first).parent_path().string();
  ProgramWindows& windows = Start();
  TForm3& chooser = windows.Form3();
  Choose(kN7);
  OpenChooser(*this, chooser);
  WalkInto(strCrypte);
  EXPECT_EQ(chooser.Model().SubFolders().size(), 1U);
  PostMessageW(chooser.Handle(), WM_CLOSE, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return !IsWindowVisible(chooser.Handle()); }));

  std::string second;
  {
    const ScopedCurrentDirectory home(folder_.Path());  // the chooser left the process in StrCrypte
    second = EncryptedFolder(u"第二");
  }
  Choose(kN7);
  ASSERT_TRUE(PumpUntil([&] {
    return Count(chooser.DirectoryListBox1) ==
               static_cast<int>(chooser.Model().FolderChain().size()) + 2 &&
           !chooser.Model().Listing();
  }));
  const int last = Count(chooser.DirectoryListBox1) - 1;
  EXPECT_EQ(ItemText(chooser.DirectoryListBox1, last), L"Result_2");
  EXPECT_EQ(chooser.Model().SubFolders().back().path, second);
  EXPECT_TRUE(Texts().empty());
}

}  // namespace
}  // namespace yanzhou::ui::testing
