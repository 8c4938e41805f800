// Start-up: the picture window, the workspace check and what the status line says.
#include <QLabel>
#include <filesystem>

#include "platform/paths.h"
#include "support/temp_folder.h"
#include "ui/qt/qt_strings.h"
#include "ui_test_support.h"

namespace yanzhou::ui::testing {
namespace {

using StartUpTest = UiTest;

// Arranges a temporary current folder, starts the program's windows in it and reads the outcome
// from the widgets and the recorded boxes. The first test uses the picture that SetUp() copied in;
// the other two run a table of cases, each changing the folder before Start(), since start-up acts
// on what it finds there. Folder and recorded boxes outlive a round, so each round clears the
// entry it is about and destroys its windows at the end.
TEST_F(StartUpTest, PictureWindowShowsTheSamplePicture) {
  ProgramWindows& windows = Start();
  EXPECT_TRUE(boxes_.Texts().isEmpty());
  QWidget* customform1 = windows.Application().Owned(QStringLiteral("customform1"));
  ASSERT_NE(customform1, nullptr);
  EXPECT_TRUE(customform1->isVisible());
  EXPECT_TRUE(customform1->windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_EQ(customform1->size(), QSize(320, 240));
  const auto* img1 = customform1->findChild<QLabel*>(QStringLiteral("img1"));
  ASSERT_NE(img1, nullptr);
  // The label covers the whole 320 by 240 window and scales its contents, so a picture of another
  // size still fills it.
  EXPECT_EQ(img1->geometry(), QRect(0, 0, 320, 240));
  EXPECT_TRUE(img1->hasScaledContents());
  EXPECT_FALSE(img1->pixmap().isNull());
  EXPECT_FALSE(windows.Form3().isVisible());
}

struct BadPicture {
  const char* name;
  const char* content;  // nothing: no file at all
};

// The error box is shown, and start-up still checks the workspace, so encryption works.
TEST_F(StartUpTest, PictureThatCannotBeLoadedIsReportedAndStartUpGoesOn) {
  for (const BadPicture& shape :
       {BadPicture{"missing", nullptr}, BadPicture{"not a picture", "plain text"}}) {
    // SetUp() has put the sample picture here, so the "missing" case needs the folder gone; the
    // second case then writes its own hy.bmp.
    std::filesystem::remove_all(folder_ / "picture");
    if (shape.content != nullptr) {
      std::filesystem::create_directory(folder_ / "picture");
      yanzhou::testing::WriteFileBytes(platform::JoinPath(folder_ / "picture", "hy.bmp"),
                                       shape.content);
    }
    // Boxes from earlier rounds stay recorded, so only the growth by one shows that this start
    // reported its picture.
    const qsizetype before = boxes_.Boxes().size();
    Start();
    ASSERT_EQ(boxes_.Boxes().size(), before + 1) << shape.name;
    const MessageBoxTestHook::Box& box = boxes_.Boxes().back();
    EXPECT_EQ(box.kind, BoxKind::Error) << shape.name;
    EXPECT_TRUE(box.text.contains(QStringLiteral("picture/hy.bmp"))) << box.text.toStdString();
    EXPECT_TRUE(Form1().Label1->text().startsWith(QStringLiteral("加密"))) << shape.name;
    ASSERT_NE(Form1().Workspace(), nullptr) << shape.name;

    EncryptInWindow(QStringLiteral("照常加密"));
    EXPECT_TRUE(boxes_.Texts().back().startsWith(QStringLiteral("加密完成，可以打开")))
        << shape.name;
    windows_.reset();
  }
}

struct Workspace {
  const char* name;
  std::function<void(const TempFolder&)> prepare;
  QString status;  // followed by the CrypteResult path when the folders are there
  bool ready;
};

TEST_F(StartUpTest, StatusLineTellsHowTheWorkspaceWent) {
  const QString root = FromPath(platform::JoinPath(Here(), "CrypteResult"));
  const std::vector<Workspace> cases{
      {"made now", [](const TempFolder&) {},
       QStringLiteral("加密文件夹创建成功,文件夹名称为:") + root, true},
      {"there already",
       [](const TempFolder& folder) {
         for (const char* sub : {"StrCrypte", "FileCrypte", "DirectoryCrypte"}) {
           std::filesystem::create_directories(folder / (std::string("CrypteResult/") + sub));
         }
       },
       QStringLiteral("加密结果文件夹已经存在,文件夹名称为:") + root, true},
      {"cannot be made",
       [](const TempFolder& folder) {
         // A plain file holding the name CrypteResult keeps a folder of that name from being made.
         yanzhou::testing::WriteFileBytes(folder / "CrypteResult", "x");
       },
       QStringLiteral("加密文件夹创建失败,请检查程序是否为管理员权限"), false},
  };
  for (const Workspace& shape : cases) {
    // Removes a folder with its contents or a plain file alike, so no case sees the workspace of
    // the one before.
    std::filesystem::remove_all(folder_ / "CrypteResult");
    shape.prepare(folder_);
    Start();
    EXPECT_EQ(Form1().Label1->text(), shape.status) << shape.name;
    EXPECT_EQ(Form1().Workspace() != nullptr, shape.ready) << shape.name;
    windows_.reset();
  }
}

}  // namespace
}  // namespace yanzhou::ui::testing
