// The windows from the keyboard: the memos' tab order, entering folders with Enter, and a
// file list that only counts what the user selects.
#include <QApplication>
#include <QTest>
#include <filesystem>

#include "platform/paths.h"
#include "ui/qt/qt_strings.h"
#include "ui_test_support.h"

namespace yanzhou::ui::testing {
namespace {

const QString kRecognised = QStringLiteral("你打开了加密文件存放目录，请点击确定解密。");

class KeyboardTest : public UiTest {
 protected:
  static void Activate(QWidget& window) {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  void OpenChooser() {
    Form1().N7->trigger();
    ASSERT_TRUE(RunEventsUntil(
        [&] { return Form3().DirectoryListBox1->topLevelItemCount() > 0 && !Form3().Listing(); }));
    Activate(Form3());
  }
  QTreeWidgetItem* DirectoryEntry(const QString& folder) {
    for (QTreeWidgetItemIterator item(Form3().DirectoryListBox1); *item != nullptr; ++item) {
      if ((*item)->data(0, Qt::UserRole).toString() == folder) return *item;
    }
    return nullptr;
  }
};

struct TabStep {
  const char* name;
  Qt::Key key;
  bool fromMemo2;  // else from Memo1
  bool toMemo1;
};

// Tab leaves a memo instead of typing a tab character, so Memo2 → Memo1 can be followed.
TEST_F(KeyboardTest, TabAndShiftTabLeaveTheMemos) {
  Start();
  Activate(Form1());
  const std::vector<TabStep> steps{
      {"Tab from Memo2", Qt::Key_Tab, true, true},
      {"Shift+Tab from Memo1", Qt::Key_Backtab, false, false},
  };
  for (const TabStep& step : steps) {
    Memo* from = step.fromMemo2 ? Form1().Memo2 : Form1().Memo1;
    Memo* to = step.toMemo1 ? Form1().Memo1 : Form1().Memo2;
    from->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(RunEventsUntil([&] { return from->hasFocus(); })) << step.name;
    QTest::keyClick(from, step.key);
    EXPECT_TRUE(to->hasFocus()) << step.name;
    EXPECT_TRUE(from->toPlainText().isEmpty()) << step.name;
  }
}

TEST_F(KeyboardTest, EnterOnADirectoryEntryEntersIt) {
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    std::filesystem::create_directories(folder_ / "sub/deeper");
    const QString sub = FromPath(platform::JoinPath(folder_.Path(), "sub"));
    std::filesystem::current_path(folder_.Path());
    Start();
    OpenChooser();
    QTreeWidgetItem* entry = DirectoryEntry(sub);
    ASSERT_NE(entry, nullptr);
    Form3().DirectoryListBox1->setCurrentItem(entry);
    QTest::keyClick(Form3().DirectoryListBox1, key);
    ASSERT_TRUE(RunEventsUntil([&] { return Form3().Directory() == sub; })) << key;
    EXPECT_EQ(FromPath(Here()), sub);
    EXPECT_NE(DirectoryEntry(FromPath(platform::JoinPath(ToPath(sub), "deeper"))), nullptr);
    windows_.reset();
  }
}

// Moving the focus into the file list makes its first entry current without selecting it:
// that is no choice of the user's. Choosing an entry with the keys is.
TEST_F(KeyboardTest, FocusAloneSelectsNoFile) {
  const std::string result = EncryptedFolder(u"焦点");
  std::filesystem::copy(folder_ / "picture", platform::JoinPath(result, "picture"));
  std::filesystem::current_path(result);
  Start();
  OpenChooser();
  ASSERT_EQ(boxes_.Texts(), QStringList{kRecognised});  // the list was filled
  QListWidget& files = *Form3().FileListBox1;
  ASSERT_EQ(files.currentRow(), -1);

  Form3().DriveComboBox1->setFocus(Qt::OtherFocusReason);
  ASSERT_TRUE(RunEventsUntil([&] { return Form3().DriveComboBox1->hasFocus(); }));
  QTest::keyClick(Form3().DriveComboBox1, Qt::Key_Tab);
  ASSERT_TRUE(RunEventsUntil([&] { return files.hasFocus(); }));
  QApplication::processEvents();
  EXPECT_EQ(boxes_.Texts(), QStringList{kRecognised});

  QTest::keyClick(&files, Qt::Key_Down);
  EXPECT_EQ(boxes_.Texts(), (QStringList{kRecognised, kRecognised}));
  EXPECT_EQ(files.selectedItems().size(), 1);
}

}  // namespace
}  // namespace yanzhou::ui::testing
