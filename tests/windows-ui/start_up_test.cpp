#include <filesystem>
#include <new>
#include <stdexcept>

#include "platform/paths.h"
#include "platform/wide_text_windows.h"
#include "ui/windows/dpi.h"
#include "ui/windows/program_file.h"
#include "ui/windows/window_class.h"
#include "win_ui_test.h"

namespace yanzhou::ui::testing {
namespace {

using StartUpTest = WinUiTest;

TEST_F(StartUpTest, PictureWindowShowsTheSamplePicture) {
  ProgramWindows& windows = Start();
  EXPECT_TRUE(boxes_.Texts().empty());
  PictureWindow& customform1 = windows.customform1();
  ASSERT_NE(customform1.Handle(), nullptr);
  EXPECT_TRUE(IsWindowVisible(customform1.Handle()));
  EXPECT_TRUE(customform1.HasPicture());
  const Dpi dpi = DpiOf(customform1.Handle());
  RECT area{};
  GetWindowRect(customform1.Handle(), &area);
  EXPECT_EQ(area.right - area.left, dpi(320));
  EXPECT_EQ(area.bottom - area.top, dpi(240));
  // Borderless, and not in the taskbar; owned by the main window, so that it goes down to
  // the taskbar and comes back with it.
  const auto style = GetWindowLongPtrW(customform1.Handle(), GWL_STYLE);
  EXPECT_TRUE(style & WS_POPUP);
  EXPECT_FALSE(style & (WS_CAPTION | WS_BORDER | WS_THICKFRAME));
  EXPECT_EQ(GetWindow(customform1.Handle(), GW_OWNER), windows.Form1().Handle());
  struct Step {
    const char* name;
    WPARAM command;
    bool pictureVisible;
  };
  const Step steps[] = {{"minimised", SC_MINIMIZE, false}, {"restored", SC_RESTORE, true}};
  const HWND main = windows.Form1().Handle();
  for (const Step& step : steps) {
    // As the title bar's buttons do it. The window manager takes a minimise in after the
    // program has, and one it had not yet taken in when the restore came minimises the window
    // again, as it would a user's; the restore is then asked again, as a user would click the
    // taskbar button again, and the picture must come back with the window.
    PostMessageW(main, WM_SYSCOMMAND, step.command, 0);
    EXPECT_TRUE(PumpUntil(
        [&] {
          if (step.command == SC_RESTORE && IsIconic(main)) {
            PostMessageW(main, WM_SYSCOMMAND, SC_RESTORE, 0);
          }
          return (IsWindowVisible(customform1.Handle()) != 0) == step.pictureVisible;
        },
        std::chrono::seconds(5)))
        << step.name << ", the main window " << (IsIconic(main) ? "minimised" : "not minimised")
        << (IsWindowVisible(main) ? ", shown" : ", hidden");
  }
}

// A picture that cannot be loaded is reported in the error box; start-up goes on, so the
// workspace is still made and encryption still works.
TEST_F(StartUpTest, PictureThatCannotBeLoadedIsReportedAndStartUpGoesOn) {
  struct Case {
    const char* name;
    const char* content;  // nullptr: no file at all
  };
  const Case cases[] = {{"missing", nullptr}, {"not a picture", "no picture here"}};
  for (const Case& each : cases) {
    TempFolder folder;
    ScopedCurrentDirectory here(folder.Path());
    if (each.content != nullptr) {
      std::filesystem::create_directory(folder / "picture");
      yanzhou::testing::WriteFileBytes(platform::JoinPath(folder / "picture", "hy.bmp"),
                                       each.content);
    }
    MessageBoxTestHook boxes;
    ProgramWindows windows;
    ASSERT_EQ(boxes.Boxes().size(), 1U) << each.name;
    const MessageBoxTestHook::Box& box = boxes.Boxes().front();
    EXPECT_EQ(box.kind, BoxKind::Error) << each.name;
    EXPECT_EQ(box.caption, ApplicationTitle()) << each.name;
    // Owned by the main window, so it has no taskbar button of its own.
    EXPECT_EQ(box.owner, windows.Form1().Handle()) << each.name;
    EXPECT_NE(box.text.find(platform::WideFromUtf8(
                  platform::JoinPath(platform::JoinPath(folder.Path(), "picture"), "hy.bmp"))),
              std::wstring::npos)
        << each.name;
    EXPECT_TRUE(IsWindowVisible(windows.customform1().Handle())) << each.name;
    EXPECT_FALSE(windows.customform1().HasPicture()) << each.name;
    EXPECT_EQ(TextOf(windows.Form1().Label1),
              L"加密文件夹创建成功,文件夹名称为:" +
                  platform::WideFromUtf8(platform::JoinPath(folder.Path(), "CrypteResult")))
        << each.name;
    EXPECT_TRUE(std::filesystem::is_directory(folder / "CrypteResult")) << each.name;
  }
}

// Started from a Start-menu shortcut the current folder is the user's Documents folder, with
// no picture in it; the program then shows the copy installed beside it. Whatever stands in
// the current folder's picture place still comes first.
TEST_F(StartUpTest, PictureBesideTheProgramStandsInForAMissingOne) {
  enum class Place { Nothing, Picture, NoPicture, Folder };
  struct Case {
    const char* name;
    Place here;
    Place besideTheProgram;
    bool shown;
    bool errorNamesHere;
  };
  const Case cases[] = {
      {"only beside the program", Place::Nothing, Place::Picture, true, false},
      {"here comes first", Place::Picture, Place::NoPicture, true, false},
      {"a broken one here comes first", Place::NoPicture, Place::Picture, false, true},
      {"a folder beside the program is none", Place::Nothing, Place::Folder, false, true},
  };
  const auto put = [](const TempFolder& folder, Place what) {
    const std::string picture = platform::JoinPath(folder / "picture", "hy.bmp");
    if (what != Place::Nothing) std::filesystem::create_directory(folder / "picture");
    if (what == Place::Picture) std::filesystem::copy_file(YANZHOU_SAMPLE_PICTURE, picture);
    if (what == Place::NoPicture) yanzhou::testing::WriteFileBytes(picture, "no picture here");
    if (what == Place::Folder) std::filesystem::create_directory(picture);
  };
  for (const Case& each : cases) {
    TempFolder here;
    TempFolder programFolder;
    put(here, each.here);
    put(programFolder, each.besideTheProgram);
    ScopedCurrentDirectory current(here.Path());
    MessageBoxTestHook boxes;
    ProgramWindows windows(platform::WideFromUtf8(programFolder.Path()));
    EXPECT_EQ(windows.customform1().HasPicture(), each.shown) << each.name;
    EXPECT_TRUE(IsWindowVisible(windows.customform1().Handle())) << each.name;
    if (!each.errorNamesHere) {
      EXPECT_TRUE(boxes.Boxes().empty()) << each.name;
      continue;
    }
    ASSERT_EQ(boxes.Boxes().size(), 1U) << each.name;
    EXPECT_NE(boxes.Boxes().front().text.find(platform::WideFromUtf8(
                  platform::JoinPath(platform::JoinPath(here.Path(), "picture"), "hy.bmp"))),
              std::wstring::npos)
        << each.name << ": " << platform::Utf8FromWide(boxes.Boxes().front().text);
  }
}

TEST(ProgramFolder, IsTheFolderOfTheRunningProgram) {
  std::wstring file(32768, L'\0');
  file.resize(GetModuleFileNameW(nullptr, file.data(), static_cast<DWORD>(file.size())));
  const std::wstring folder = ProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(file.substr(0, folder.size() + 1), folder + L"\\");
  EXPECT_EQ(file.find(L'\\', folder.size() + 1), std::wstring::npos);
}

TEST_F(StartUpTest, StatusLineTellsHowTheWorkspaceWent) {
  std::filesystem::create_directories(
      platform::JoinPath(platform::JoinPath(Here(), "CrypteResult"), "StrCrypte"));
  for (const char* name : {"FileCrypte", "DirectoryCrypte"}) {
    std::filesystem::create_directory(
        platform::JoinPath(platform::JoinPath(Here(), "CrypteResult"), name));
  }
  TForm1& form = Start().Form1();
  EXPECT_EQ(TextOf(form.Label1),
            L"加密结果文件夹已经存在,文件夹名称为:" +
                platform::WideFromUtf8(platform::JoinPath(Here(), "CrypteResult")));
  // The label grows with its text.
  RECT label{};
  GetClientRect(form.Label1, &label);
  EXPECT_GT(label.right, DpiOf(form.Handle())(31));
}

TEST(ProgramTitle, IsTheProgramFileNameUpToItsFirstDot) {
  struct Case {
    const wchar_t* path;
    const wchar_t* title;
  };
  const Case cases[] = {{L"C:\\Programs\\yanzhou.exe", L"yanzhou"},
                        {L"D:\\a.b\\yan.zhou.exe", L"yan"},
                        {L"yanzhou", L"yanzhou"},
                        {L"Z:\\tmp/yanzhou.exe", L"yanzhou"}};
  for (const Case& each : cases) {
    EXPECT_EQ(TitleOfProgramFile(each.path), each.title);
  }
}

}  // namespace
}  // namespace yanzhou::ui::testing

namespace yanzhou::ui::testing {
namespace {

// A window of the program whose handler fails as one would when memory runs out, or for a
// reason nobody foresaw.
class FailingWindow : public NativeWindow {
 public:
  FailingWindow() {
    CreateNative(L"YanzhouFailingWindow", L"failing", WS_OVERLAPPEDWINDOW, 0, nullptr, nullptr);
  }

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_APP) throw std::bad_alloc();
    if (message == WM_APP + 1) throw std::runtime_error("something unforeseen");
    return NativeWindow::OnMessage(message, wParam, lParam);
  }
};

// The window procedure is the last line: nothing unwinds through the system's frames; the
// failure is told in the error box and the window goes on answering.
TEST_F(StartUpTest, AnErrorThatEscapesAWindowsHandlerIsToldInABox) {
  FailingWindow window;
  SendMessageW(window.Handle(), WM_APP, 0, 0);
  SendMessageW(window.Handle(), WM_APP + 1, 0, 0);
  EXPECT_EQ(Texts(), (std::vector<std::wstring>{L"内存不足", L"something unforeseen"}));
  EXPECT_TRUE(IsWindow(window.Handle()));
  EXPECT_EQ(SendMessageW(window.Handle(), WM_GETTEXTLENGTH, 0, 0), 7);
}

}  // namespace
}  // namespace yanzhou::ui::testing
