// What a screen reader gets from the system's own controls in the program's windows: each is
// named by the static label just before it among its siblings, the progress bar reads the range
// and position the workers set, the chooser's lists hold their entries as strings, and the menu
// items are plain strings.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "forms/form_texts.h"
#include "memo_accessible_support.h"
#include "platform/wide_text_windows.h"
#include "ui/windows/control_names.h"
#include "win_ui_test.h"

#include <commctrl.h>

namespace yanzhou::ui::testing {
namespace {

using namespace std::chrono_literals;
using ReaderNamesTest = WinUiTest;

std::wstring Wide(std::u16string_view text) {
  return std::wstring(text.begin(), text.end());
}

std::wstring ClassOf(HWND window) {
  wchar_t name[32] = {};
  GetClassNameW(window, name, 32);
  return name;
}

struct Named {
  const char* control;
  HWND window;
  std::wstring name;
  bool labelShown;  // a label on the screen, or a hidden one for the reader alone
};

void ExpectNamedByTheLabelBefore(const Named& each) {
  SCOPED_TRACE(each.control);
  const HWND previous = GetWindow(each.window, GW_HWNDPREV);
  ASSERT_NE(previous, nullptr);
  EXPECT_EQ(ClassOf(previous), L"Static");
  EXPECT_EQ(TextOf(previous), each.name);
  EXPECT_EQ(IsWindowVisible(previous) != FALSE, each.labelShown);
  EXPECT_EQ(LabelBefore(each.window), previous);
}

ComHeld<IAccessible> AccessibleOf(HWND window) {
  ComHeld<IAccessible> object;
  AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                             reinterpret_cast<void**>(object.put()));
  return object;
}

TEST_F(ReaderNamesTest, EveryControlIsNamedByTheLabelJustBeforeIt) {
  ProgramWindows& windows = Start();
  TForm1& form = windows.Form1();
  const Named mainWindow[] = {
      {"Memo1", form.Memo1, L"源串", true},
      {"Memo2", form.Memo2, L"解密串", true},
      {"ProgressBar1", form.ProgressBar1, Wide(forms::kProgressBarName), false},
  };
  for (const Named& each : mainWindow) ExpectNamedByTheLabelBefore(each);
  EXPECT_EQ(GetWindow(form.Memo1, GW_HWNDPREV), form.Label2);
  EXPECT_EQ(GetWindow(form.Memo2, GW_HWNDPREV), form.Label3);

  Choose(kN7);
  TForm3& chooser = windows.Form3();
  ASSERT_TRUE(PumpUntil(
      [&] { return IsWindowVisible(chooser.Handle()) && !chooser.Model().Listing(); }, 10s));
  const Named chooserControls[] = {
      {"DirectoryListBox1", chooser.DirectoryListBox1, Wide(forms::kFolderListName), false},
      {"DriveComboBox1", chooser.DriveComboBox1, Wide(forms::kDriveListName), false},
      {"FileListBox1", chooser.FileListBox1, Wide(forms::kFileListName), false},
  };
  for (const Named& each : chooserControls) ExpectNamedByTheLabelBefore(each);
  EXPECT_EQ(TextOf(chooser.Button1), L"确定");
}

// The memo reads its name from its label whenever it is asked, as the system's proxies do.
TEST_F(ReaderNamesTest, TheMemosNameFollowsItsLabel) {
  TForm1& form = Start().Form1();
  const ComHeld<IAccessible> memo1 = AccessibleOf(form.Memo1);
  ASSERT_NE(memo1.get(), nullptr);
  EXPECT_EQ(NameOf(memo1.get()), L"源串");
  SetWindowTextW(form.Label2, L"另一个名字");
  EXPECT_EQ(NameOf(memo1.get()), L"另一个名字");
}

// The hidden labels are no stops for Tab: the keys still go round the chooser's controls.
TEST_F(ReaderNamesTest, TabPassesOverTheHiddenLabels) {
  ProgramWindows& windows = Start();
  Choose(kN7);
  TForm3& chooser = windows.Form3();
  ASSERT_TRUE(PumpUntil([&] { return GetFocus() == chooser.DirectoryListBox1; }, 5s));
  const HWND order[] = {chooser.DriveComboBox1, chooser.FileListBox1, chooser.Button1,
                        chooser.DirectoryListBox1};
  for (const HWND next : order) {
    PressKey(VK_TAB);
    EXPECT_TRUE(PumpUntil([&] { return GetFocus() == next || IsChild(next, GetFocus()); }, 5s))
        << ClassOf(next);
  }
}

struct Bar {
  LRESULT low;
  LRESULT high;
  LRESULT position;
  bool operator==(const Bar&) const = default;
};

Bar BarOf(HWND bar) {
  PBRANGE range{};
  SendMessageW(bar, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
  return {range.iLow, range.iHigh, SendMessageW(bar, PBM_GETPOS, 0, 0)};
}

// A reader reads the bar as the worker set it: at each of an encryption's boxes, and after.
TEST_F(ReaderNamesTest, TheProgressBarHoldsWhatTheWorkerSet) {
  TForm1& form = Start().Form1();
  EXPECT_EQ(BarOf(form.ProgressBar1), (Bar{0, 20983, 0}));
  std::vector<Bar> atBoxes;
  boxes_.WhenShown(
      [&](const MessageBoxTestHook::Box&) { atBoxes.push_back(BarOf(form.ProgressBar1)); });
  TypeSource(L"你好世界");
  Choose(kN6);
  ASSERT_TRUE(WaitForWorkers());
  // The code numbers made, the text scanned, the folder written.
  const std::vector<Bar> expected{{0, 20983, 20983}, {0, 4, 4}, {0, 4, 0}};
  EXPECT_EQ(atBoxes, expected);
  EXPECT_EQ(BarOf(form.ProgressBar1), (Bar{0, 0, 0}));
}

// The lists are filled with strings, which the system's list proxy reads out: the directory
// list's entries are the folders' names (their indent is only drawn), the file list's the
// files' names, the drive box's the drives.
TEST_F(ReaderNamesTest, TheChoosersListsHoldWhatTheyShowAsStrings) {
  for (const char* folder : {"甲目录", "beta"}) {
    std::filesystem::create_directory(std::filesystem::path(platform::WideFromUtf8(Here())) /
                                      platform::WideFromUtf8(folder));
  }
  for (const char* file : {"a.txt", "文件二.dat"}) {
    std::ofstream(std::filesystem::path(platform::WideFromUtf8(Here())) /
                  platform::WideFromUtf8(file))
        << "x";
  }
  ProgramWindows& windows = Start();
  Choose(kN7);
  TForm3& chooser = windows.Form3();
  ASSERT_TRUE(PumpUntil(
      [&] { return IsWindowVisible(chooser.Handle()) && !chooser.Model().Listing(); }, 10s));
  const forms::FolderChooserModel& model = chooser.Model();

  std::vector<std::wstring> folders;
  for (const auto& folder : model.FolderChain())
    folders.push_back(platform::WideFromUtf8(folder.name));
  for (const auto& folder : model.SubFolders())
    folders.push_back(platform::WideFromUtf8(folder.name));
  std::vector<std::wstring> files;
  for (const std::string& file : model.Files()) files.push_back(platform::WideFromUtf8(file));
  std::vector<std::wstring> drives;
  for (const std::string& drive : model.Drives()) drives.push_back(platform::WideFromUtf8(drive));
  EXPECT_NE(std::find(folders.begin(), folders.end(), L"甲目录"), folders.end());
  EXPECT_NE(std::find(files.begin(), files.end(), L"文件二.dat"), files.end());

  const auto listed = [](HWND list, UINT count, UINT length, UINT text) {
    std::vector<std::wstring> entries;
    const auto total = SendMessageW(list, count, 0, 0);
    for (LRESULT index = 0; index < total; ++index) {
      std::wstring entry(static_cast<size_t>(SendMessageW(list, length, index, 0)) + 1, L'\0');
      entry.resize(static_cast<size_t>(
          SendMessageW(list, text, index, reinterpret_cast<LPARAM>(entry.data()))));
      entries.push_back(entry);
    }
    return entries;
  };
  EXPECT_EQ(listed(chooser.DirectoryListBox1, LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT), folders);
  EXPECT_EQ(listed(chooser.FileListBox1, LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT), files);
  EXPECT_EQ(listed(chooser.DriveComboBox1, CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT), drives);
  // Owner-drawn lists read nothing unless they keep their strings.
  for (const HWND list : {chooser.DirectoryListBox1, chooser.FileListBox1}) {
    const auto style = GetWindowLongPtrW(list, GWL_STYLE);
    EXPECT_TRUE((style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) == 0 ||
                (style & LBS_HASSTRINGS) != 0);
  }
}

// Every menu item is a plain string item, which the system's menu proxy reads out.
TEST_F(ReaderNamesTest, TheMenuItemsAreTheirTexts) {
  TForm1& form = Start().Form1();
  struct Menu {
    std::wstring caption;
    std::vector<std::wstring> items;
    bool operator==(const Menu&) const = default;
  };
  const auto itemOf = [](HMENU menu, UINT index, HMENU* sub) {
    wchar_t text[64] = {};
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_FTYPE | MIIM_STRING | MIIM_SUBMENU;
    item.dwTypeData = text;
    item.cch = 64;
    EXPECT_TRUE(GetMenuItemInfoW(menu, index, TRUE, &item));
    EXPECT_EQ(item.fType & (MFT_OWNERDRAW | MFT_BITMAP), 0u) << text;
    if (sub != nullptr) *sub = item.hSubMenu;
    return std::wstring(text);
  };
  std::vector<Menu> menus;
  for (int index = 0; index < GetMenuItemCount(form.MainMenu1); ++index) {
    HMENU sub = nullptr;
    Menu menu{itemOf(form.MainMenu1, static_cast<UINT>(index), &sub), {}};
    for (int item = 0; item < GetMenuItemCount(sub); ++item) {
      menu.items.push_back(itemOf(sub, static_cast<UINT>(item), nullptr));
    }
    menus.push_back(menu);
  }
  const std::vector<Menu> expected{
      {L"文件", {L"关闭软件"}}, {L"操作", {L"加密", L"口令加密…", L"解密"}}, {L"关于", {L"作者"}}};
  EXPECT_EQ(menus, expected);
}

}  // namespace
}  // namespace yanzhou::ui::testing
