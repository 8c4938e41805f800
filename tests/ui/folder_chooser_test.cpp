// The folder chooser, and decryptions started from it.
#include <QApplication>
#include <QDir>
#include <QTest>
#include <filesystem>

#include "forms/form_layout.h"
#include "platform/paths.h"
#include "support/temp_folder.h"
#include "ui/qt/form_font.h"
#include "ui/qt/qt_strings.h"
#include "ui_test_support.h"
#include "workeroperations/detached_worker.h"

namespace yanzhou::ui::testing {
namespace {

// Drives the folder chooser from the main window's menu, moves it between folders, and compares
// its lists, the current folder and the message boxes with what is expected. Many tests first make
// an encrypted folder, then start the windows, open the chooser and walk into that folder.
// Entering it brings up the sentence below, and the confirm button hands the folder to a worker
// that fills the decrypted-text box. Listing and decryption finish after the call that started
// them, so tests wait for them before reading results.
const QString kRecognised = QStringLiteral("你打开了加密文件存放目录，请点击确定解密。");

class FolderChooserTest : public UiTest {
 protected:
  // Decrypt from the menu; waits until the chooser has filled its lists.
  void OpenChooser() {
    Form1().N7->trigger();
    // Both halves are needed: a tree that is still empty with no listing running would satisfy the
    // second one alone. ASSERT_TRUE compiles only in a function returning void, so this helper
    // cannot return a value.
    ASSERT_TRUE(RunEventsUntil(
        [&] { return Form3().DirectoryListBox1->topLevelItemCount() > 0 && !Form3().Listing(); }));
  }
  // Walks from the current folder down into `folder`, one double-click per level.
  void WalkInto(const std::string& folder) {
    // From /t to /t/CrypteResult/StrCrypte/Result_1 the chain is /t/CrypteResult, then
    // /t/CrypteResult/StrCrypte, then the result folder itself. The start is Here(), so the
    // chooser must be standing in the current folder when this is called.
    const QStringList chain = FolderChainBelow(FromPath(Here()), FromPath(folder));
    for (const QString& step : chain) EnterFolder(step);
  }
  static QStringList FolderChainBelow(const QString& from, const QString& to) {
    QStringList steps;
    // Climbs from the target towards the start, so each parent goes in front of the list. Equal
    // paths give an empty list. The length test ends the climb when `to` does not lie below
    // `from`, as `at` would then never equal it.
    for (QString at = to; at != from && at.size() > from.size(); at = QFileInfo(at).path()) {
      steps.prepend(at);
    }
    return steps;
  }
  QStringList FileNames() const {
    QStringList names;
    for (int row = 0; row < windows_->Form3().FileListBox1->count(); ++row) {
      names.append(windows_->Form3().FileListBox1->item(row)->text());
    }
    return names;
  }
};

struct Placement {
  QWidget* control;
  QRect geometry;
};

TEST_F(FolderChooserTest, LayoutAndFirstShowing) {
  yanzhou::testing::WriteFileBytes(folder_ / "b.txt", "x");
  yanzhou::testing::WriteFileBytes(folder_ / "A.txt", "x");
  yanzhou::testing::WriteFileBytes(folder_ / ".hidden", "x");
  std::filesystem::create_directory(folder_ / "sub");
  Start();
  TForm3& chooser = Form3();
  EXPECT_EQ(chooser.windowTitle(), QStringLiteral("请选择解密文件夹"));
  namespace layout = forms::layout::form3;
  EXPECT_EQ(chooser.size(), ToQSize(layout::kClient));
  EXPECT_EQ(chooser.Button1->text(), QStringLiteral("确定"));
  EXPECT_EQ(chooser.windowModality(), Qt::NonModal);
  const std::vector<Placement> placements{
      {chooser.DriveComboBox1, ToQRect(layout::kDriveComboBox1)},
      {chooser.DirectoryListBox1, ToQRect(layout::kDirectoryListBox1)},
      {chooser.FileListBox1, ToQRect(layout::kFileListBox1)},
      {chooser.Button1, ToQRect(layout::kButton1)},
  };
  for (const Placement& placement : placements)
    EXPECT_EQ(placement.control->geometry(), placement.geometry);

  OpenChooser();
  // Three files were written but two are expected: .hidden is left out, and so is the folder sub.
  // A.txt comes first although b.txt was created before it.
  EXPECT_EQ(FileNames(), (QStringList{QStringLiteral("A.txt"), QStringLiteral("b.txt")}));
  EXPECT_EQ(chooser.DriveComboBox1->itemText(0), QStringLiteral("/"));
  const QTreeWidgetItem* here = chooser.DirectoryListBox1->currentItem();
  ASSERT_NE(here, nullptr);
  // An entry shows only the folder's own name; the full path is kept under Qt::UserRole, which is
  // what can be compared with Here().
  EXPECT_EQ(here->data(0, Qt::UserRole).toString(), FromPath(Here()));
  QStringList subFolders;
  for (int child = 0; child < here->childCount(); ++child)
    subFolders.append(here->child(child)->text(0));
  // CrypteResult is made by start-up.
  EXPECT_EQ(subFolders, (QStringList{QStringLiteral("CrypteResult"), QStringLiteral("picture"),
                                     QStringLiteral("sub")}));
  // Showing a folder that holds no encrypted result must not bring up a box.
  EXPECT_TRUE(boxes_.Texts().isEmpty());
}

TEST_F(FolderChooserTest, ShowingAFolderMakesItCurrent) {
  std::filesystem::create_directory(folder_ / "sub");
  yanzhou::testing::WriteFileBytes(folder_ / "sub/inside.txt", "x");
  // Taken before the chooser moves: once sub has been entered, Here() names sub itself and the
  // same expression would give sub/sub.
  const std::string sub = platform::JoinPath(Here(), "sub");
  Start();
  OpenChooser();
  EnterFolder(FromPath(sub));
  EXPECT_EQ(Here(), sub);
  EXPECT_EQ(FileNames(), QStringList{QStringLiteral("inside.txt")});
  // Goes back up, so the tree must still offer the parent after a subfolder was entered.
  EnterFolder(FromPath(folder_.Path()));
  EXPECT_EQ(Here(), folder_.Path());
}

// Walk in, be told, confirm: the text comes back into the decrypted-text box.
TEST_F(FolderChooserTest, WholeDecryptionThroughTheChooser) {
  const std::string result = EncryptedFolder(u"你好1");
  Start();
  OpenChooser();
  WalkInto(result);
  // The walk passes through several folders, yet exactly one box is expected: those on the way to
  // the result stay silent.
  EXPECT_EQ(boxes_.Texts(), QStringList{kRecognised});
  EXPECT_EQ(Form3().DecryptFolder(), FromPath(result));

  QTest::mouseClick(Form3().Button1, Qt::LeftButton);
  // Checked before waiting for the worker, so the chooser has to disappear on the click and not
  // when the decryption ends.
  EXPECT_FALSE(Form3().isVisible());
  ASSERT_TRUE(WaitForWorkers());
  // The text 你好1 has three characters, 你, 好 and 1, which gives the 3 in the message and also the
  // final maximum and value of the progress bar. Its decrypted form ends with an added line break.
  EXPECT_EQ(boxes_.Texts(), (QStringList{kRecognised, QStringLiteral("解密端总共有：3字符"),
                                         QStringLiteral("解密成功！")}));
  EXPECT_EQ(MemoText(*Form1().Memo2), QStringLiteral("你好1\r\n"));
  EXPECT_EQ(Form1().ProgressBar1->maximum(), 3);
  EXPECT_EQ(Form1().ProgressBar1->value(), 3);
}

TEST_F(FolderChooserTest, SelectingAnotherFileInAResultFolderSaysSoAgain) {
  const std::string result = EncryptedFolder(u"再见");
  Start();
  OpenChooser();
  WalkInto(result);
  Form3().FileListBox1->setCurrentRow(1);
  Form3().FileListBox1->setCurrentRow(2);
  // One box for entering the folder and one for each of the two rows selected afterwards make
  // three.
  EXPECT_EQ(boxes_.Texts(), (QStringList{kRecognised, kRecognised, kRecognised}));
}

// The folder recognised last is the one decrypted, wherever the chooser stands now; showing
// the chooser again continues where it was and says nothing by itself.
TEST_F(FolderChooserTest, ConfirmDecryptsTheFolderRecognisedLast) {
  const std::string result = EncryptedFolder(u"记住");
  Start();
  OpenChooser();
  WalkInto(result);
  const QString parent = QFileInfo(FromPath(result)).path();
  // The parent is not a result folder, so entering it neither says anything nor replaces the
  // folder recognised before.
  EnterFolder(parent);
  Form3().close();
  Form1().N7->trigger();
  EXPECT_EQ(Form3().Directory(), parent);
  QTest::mouseClick(Form3().Button1, Qt::LeftButton);
  ASSERT_TRUE(WaitForWorkers());
  // Counts only this sentence, because the decryption has added boxes of its own by now. One means
  // that reopening the chooser did not repeat it.
  EXPECT_EQ(boxes_.Texts().count(kRecognised), 1);
  EXPECT_EQ(MemoText(*Form1().Memo2), QStringLiteral("记住\r\n"));
}

TEST_F(FolderChooserTest, FirstShownInAResultFolderSaysSoAtOnce) {
  const std::string result = EncryptedFolder(u"此处");
  // Has to stand before the windows start and the chooser opens, so that the very first listing is
  // that of the result folder.
  const ScopedCurrentDirectory inside(result);
  Start();
  OpenChooser();
  // The lists being filled does not prove that the box is up already, so it is waited for
  // separately.
  ASSERT_TRUE(RunEventsUntil([&] { return boxes_.Texts().contains(kRecognised); }));
  EXPECT_EQ(boxes_.Texts().count(kRecognised), 1);
}

struct QuietCase {
  const char* name;
  bool removeEncodeFile;
};

// Confirming before any folder was recognised, or on a folder without Encode.dat, starts a
// worker that ends without a word and leaves the decrypted text as it was.
TEST_F(FolderChooserTest, UnreadableFoldersEndQuietly) {
  // The first case confirms with no folder recognised, and a Select.dat in the root folder would
  // spoil it. Stopping here names that cause instead of failing later with a puzzling result.
  ASSERT_FALSE(std::filesystem::exists("/Select.dat")) << "the root folder holds a Select.dat";
  for (const QuietCase& shape :
       {QuietCase{"nothing recognised", false}, QuietCase{"no Encode.dat", true}}) {
    const std::string result = EncryptedFolder(u"安静");
    if (shape.removeEncodeFile) std::filesystem::remove(platform::JoinPath(result, "Encode.dat"));
    Start();
    Form1().Memo2->setPlainText(QStringLiteral("kept"));
    OpenChooser();
    if (shape.removeEncodeFile) WalkInto(result);
    // Read after the walk, so that a box brought up by entering the folder is not blamed on the
    // worker. The boxes of the earlier round are still in the list too, hence a comparison of
    // sizes and not a check for none.
    const qsizetype boxesBefore = boxes_.Texts().size();
    QTest::mouseClick(Form3().Button1, Qt::LeftButton);
    ASSERT_TRUE(WaitForWorkers());
    EXPECT_EQ(boxes_.Texts().size(), boxesBefore) << shape.name;
    EXPECT_EQ(Form1().Memo2->toPlainText(), QStringLiteral("kept")) << shape.name;
    // The windows go before the next round starts new ones. The walk has also changed the
    // process's current folder, and the next round needs the test's own folder again, since both
    // start-up and WalkInto begin there.
    windows_.reset();
    QDir::setCurrent(FromPath(folder_.Path()));
  }
}

// A worker's box keeps only that worker waiting: meanwhile the user types, opens the chooser
// and runs a decryption whose own boxes and text appear.
TEST_F(FolderChooserTest, WindowStaysUsableWhileAnEncryptionBoxIsOpen) {
  const std::string result = EncryptedFolder(u"你好1");
  Start();
  // From here on a box stays open until Answer closes it, which keeps its worker waiting at a
  // known point.
  boxes_.HoldModelessBoxes(true);
  Form1().Memo1->setPlainText(QStringLiteral("正在加密"));
  Form1().N6->trigger();
  const QString codeNumbers = QStringLiteral("随机码表生成了：20983个随机值，请等待加密完成");
  ASSERT_TRUE(RunEventsUntil([&] { return boxes_.OpenTexts().contains(codeNumbers); }));

  QTest::keyClicks(Form1().Memo2, QStringLiteral("abc"));
  EXPECT_EQ(Form1().Memo2->toPlainText(), QStringLiteral("abc"));
  OpenChooser();
  WalkInto(result);
  QTest::mouseClick(Form3().Button1, Qt::LeftButton);
  const QString length = QStringLiteral("解密端总共有：3字符");
  ASSERT_TRUE(RunEventsUntil([&] { return boxes_.OpenTexts().contains(length); }));
  // The encryption's box is still open beneath the decryption's, so the two workers are waiting
  // independently.
  EXPECT_EQ(boxes_.OpenTexts(), (QStringList{codeNumbers, length}));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

  ASSERT_TRUE(boxes_.Answer(length));
  // Answer succeeds only once the box with this text is open, so the loop both waits for the box
  // and closes it. The text assertion after it also shows that the typed abc was replaced.
  ASSERT_TRUE(RunEventsUntil([&] { return boxes_.Answer(QStringLiteral("解密成功！")); }));
  EXPECT_EQ(MemoText(*Form1().Memo2), QStringLiteral("你好1\r\n"));
  // The decryption ends; the encryption still waits for its box.
  ASSERT_TRUE(RunEventsUntil([] { return RunningWorkerCount() == 1; }));
  EXPECT_TRUE(boxes_.OpenTexts().contains(codeNumbers));
}

}  // namespace
}  // namespace yanzhou::ui::testing
