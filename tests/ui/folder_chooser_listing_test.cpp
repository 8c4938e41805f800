// The folder chooser's lists as the user meets them: a large folder fills while the window
// goes on answering, a folder entered meanwhile wins, the chooser may go while it lists,
// showing it again shows what was made since, and typing a folder's first letters finds it.
#include <QApplication>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "platform/paths.h"
#include "support/temp_folder.h"
#include "ui/qt/qt_strings.h"
#include "ui_test_support.h"

namespace yanzhou::ui::testing {
namespace {

const QString kRecognised = QStringLiteral("你打开了加密文件存放目录，请点击确定解密。");

std::filesystem::path Numbered(const std::string& folder, char letter, int number) {
  std::string name(1, letter);
  name += std::to_string(number);
  return std::filesystem::path(folder) / name;
}

// A folder of many empty files, the two result files among them, and some sub-folders.
std::string LargeFolder(const std::string& path, int files, int folders) {
  std::filesystem::create_directory(path);
  for (int index = 0; index < files - 2; ++index) {
    std::ofstream(Numbered(path, 'f', index));
  }
  for (const char* name : {"Data.dat", "Select.dat"}) {
    std::ofstream(std::filesystem::path(path) / name);
  }
  for (int index = 0; index < folders; ++index) {
    std::filesystem::create_directory(Numbered(path, 'd', index));
  }
  return path;
}

class FolderChooserListingTest : public UiTest {
 protected:
  void OpenChooser() {
    Form1().N7->trigger();
    ASSERT_TRUE(RunEventsUntil(
        [&] { return Form3().DirectoryListBox1->topLevelItemCount() > 0 && !Form3().Listing(); }));
  }
  // The sub-folders below the folder shown, by their text in the list.
  QStringList SubFolderTexts() {
    const QTreeWidgetItem* here = Form3().DirectoryListBox1->currentItem();
    QStringList names;
    if (here == nullptr) return names;
    for (int child = 0; child < here->childCount(); ++child)
      names.append(here->child(child)->text(0));
    return names;
  }
};

// The whole folder comes into the lists, and it is recognised once, when the file list is
// complete.
TEST_F(FolderChooserListingTest, LargeFolderFillsCompletelyAndIsRecognisedOnce) {
  const std::string large = LargeFolder(folder_ / "large", 20000, 500);
  Start();
  OpenChooser();
  EnterFolder(FromPath(large));
  EXPECT_EQ(Form3().FileListBox1->count(), 20000);
  EXPECT_EQ(Form3().DirectoryListBox1->currentItem()->childCount(), 500);
  EXPECT_EQ(boxes_.Texts(), QStringList{kRecognised});
  EXPECT_EQ(Form3().DecryptFolder(), FromPath(large));
}

// A folder entered while a large one is still being listed wins; the large one never shows.
TEST_F(FolderChooserListingTest, FolderEnteredMidListingWins) {
  const std::string large = LargeFolder(folder_ / "large", 20000, 0);
  std::filesystem::create_directory(folder_ / "small");
  yanzhou::testing::WriteFileBytes(platform::JoinPath(folder_ / "small", "a.txt"), "");
  Start();
  OpenChooser();
  Form3().DirectoryListBox1DblClick(FromPath(large));
  Form3().DirectoryListBox1DblClick(FromPath(folder_ / "small"));
  ASSERT_TRUE(RunEventsUntil([&] { return !Form3().Listing(); }));
  EXPECT_EQ(Form3().Directory(), FromPath(folder_ / "small"));
  EXPECT_EQ(Form3().FileListBox1->count(), 1);
  EXPECT_TRUE(boxes_.Texts().isEmpty());
  EXPECT_EQ(Here(), folder_ / "small");
}

// The program may end while the chooser lists a large folder.
TEST_F(FolderChooserListingTest, ChooserGoesWhileListing) {
  const std::string large = LargeFolder(folder_ / "large", 20000, 0);
  Start();
  OpenChooser();
  Form3().DirectoryListBox1DblClick(FromPath(large));
  windows_.reset();
  ASSERT_TRUE(WaitForWorkers());
  QCoreApplication::processEvents();
  EXPECT_TRUE(boxes_.Texts().isEmpty());
}

// Showing the chooser again shows a result folder made since; the file list it showed is the
// same, so nothing is said.
TEST_F(FolderChooserListingTest, ShowingAgainShowsWhatWasMadeSince) {
  EncryptedFolder(u"第一");
  const std::string strCrypte =
      platform::JoinPath(platform::JoinPath(Here(), "CrypteResult"), "StrCrypte");
  Start();
  OpenChooser();
  EnterFolder(FromPath(platform::JoinPath(Here(), "CrypteResult")));
  EnterFolder(FromPath(strCrypte));
  EXPECT_EQ(SubFolderTexts(), QStringList{QStringLiteral("Result_1")});
  Form3().close();

  Form1().Memo1->setPlainText(QStringLiteral("第二"));
  Form1().N6->trigger();
  ASSERT_TRUE(WaitForWorkers());
  const qsizetype boxes = boxes_.Texts().size();
  Form1().N7->trigger();
  ASSERT_TRUE(RunEventsUntil([&] { return SubFolderTexts().size() == 2 && !Form3().Listing(); }));
  EXPECT_EQ(SubFolderTexts(),
            (QStringList{QStringLiteral("Result_1"), QStringLiteral("Result_2")}));
  EXPECT_EQ(boxes_.Texts().size(), boxes);
}

// Each level is moved right by drawing, so an entry's text is the folder's name alone and
// typing its first letters in the list finds it.
TEST_F(FolderChooserListingTest, TypingAFoldersFirstLettersFindsIt) {
  for (const char* name : {"apple", "banana", "cherry"})
    std::filesystem::create_directory(folder_ / name);
  Start();
  OpenChooser();
  QTreeWidget& list = *Form3().DirectoryListBox1;
  EXPECT_EQ(SubFolderTexts().filter(QStringLiteral("cherry")),
            QStringList{QStringLiteral("cherry")});
  const QTreeWidgetItem* here = list.currentItem();
  ASSERT_NE(here, nullptr);
  ASSERT_NE(here->parent(), nullptr);
  EXPECT_GT(list.visualItemRect(here).left(), list.visualItemRect(here->parent()).left());

  QTest::keyClicks(&list, QStringLiteral("ch"));
  ASSERT_NE(list.currentItem(), nullptr);
  EXPECT_EQ(list.currentItem()->text(0), QStringLiteral("cherry"));
  EXPECT_GT(list.visualItemRect(list.currentItem()).left(), list.visualItemRect(here).left());
  QTest::keyClick(&list, Qt::Key_Return);
  ASSERT_TRUE(RunEventsUntil(
      [&] { return Form3().Directory() == FromPath(folder_ / "cherry") && !Form3().Listing(); }));
}

}  // namespace
}  // namespace yanzhou::ui::testing
