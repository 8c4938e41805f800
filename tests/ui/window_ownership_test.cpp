// Which window each box and the chooser belong to, so that none is lost behind another.
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <filesystem>

#include "ui/qt/message_box.h"
#include "ui/qt/qt_strings.h"
#include "ui_test_support.h"
#include "workeroperations/detached_worker.h"

namespace yanzhou::ui::testing {
namespace {

// Drives the main window and the chooser as a user would, and checks which widget is the parent of
// the boxes and of the chooser. OpenChooser() has to run before WalkInto(), which double-clicks in
// the chooser's directory list. Boxes that are answered at once are caught by a callback as they
// open, while worker boxes are held open and looked up by their text. The last test calls
// WorkerBoxOwner() directly on two bare widgets.
class WindowOwnershipTest : public UiTest {
 protected:
  void OpenChooser() {
    Form1().N7->trigger();
    // The list is waited for because WalkInto() needs its rows to double-click.
    ASSERT_TRUE(RunEventsUntil([&] { return Form3().DirectoryListBox1->topLevelItemCount() > 0; }));
  }
  // Double-clicks each folder from the current one down to `folder`.
  void WalkInto(const std::string& folder) {
    QStringList steps;
    const QString from = FromPath(Here());
    // Climbs from `folder` to its parents and prepends each, so the outermost comes first: from /t
    // to /t/a/b the steps are /t/a, then /t/a/b. The lengths alone end the loop, so `folder` must
    // lie below the current folder; the current folder itself gives no steps.
    for (QString at = FromPath(folder); at.size() > from.size(); at = QFileInfo(at).path()) {
      steps.prepend(at);
    }
    for (const QString& step : steps) EnterFolder(step);
  }
  QWidget* OwnerOfOpenBox(const QString& text) {
    for (const MessageBoxTestHook::Box& box : boxes_.Boxes()) {
      // Answered boxes remain in the record, so a match also needs a widget that is still visible.
      // Without one the result is null, the same as for an open box that has no parent.
      if (box.text == text && box.widget != nullptr && box.widget->isVisible()) {
        return box.widget->parentWidget();
      }
    }
    return nullptr;
  }
};

TEST_F(WindowOwnershipTest, ChooserBelongsToTheMainWindowAndBlocksNothing) {
  Start();
  TForm3& chooser = Form3();
  EXPECT_EQ(chooser.parentWidget(), &Form1());
  EXPECT_TRUE(chooser.isWindow());
  EXPECT_EQ(chooser.windowType(), Qt::Dialog);
  EXPECT_EQ(chooser.windowModality(), Qt::NonModal);
  for (const Qt::WindowType button :
       {Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint, Qt::WindowCloseButtonHint}) {
    EXPECT_TRUE(chooser.windowFlags().testFlag(button)) << button;
  }
}

TEST_F(WindowOwnershipTest, DecryptRestoresAMinimisedChooser) {
  Start();
  Form1().show();
  OpenChooser();
  Form3().showMinimized();
  ASSERT_TRUE(Form3().isMinimized());
  // A minimised window still counts as visible in Qt, so isMinimized() is what shows that the
  // command brought it back.
  Form1().N7->trigger();
  EXPECT_FALSE(Form3().isMinimized());
  EXPECT_TRUE(Form3().isVisible());
}

// A command's box is modal and stands over the window whose command opened it.
TEST_F(WindowOwnershipTest, CommandBoxesStandOverTheirWindow) {
  std::vector<std::pair<QString, QWidget*>> opened;
  // The parent is noted at the moment of opening, because the hook answers these boxes and they
  // are no longer open when the lists are compared.
  boxes_.WhenOpened([&](const MessageBoxTestHook::Box& box) {
    opened.emplace_back(box.text, box.widget->parentWidget());
    EXPECT_EQ(box.widget->windowModality(), Qt::ApplicationModal);
  });
  const std::string result = EncryptedFolder(u"你好");
  Start();
  // Called directly, since the menu action is disabled while the source box is empty and trigger()
  // would do nothing.
  Form1().N6Click();  // with nothing to encrypt
  OpenChooser();
  WalkInto(result);
  const std::vector<std::pair<QString, QWidget*>> expected{
      {QStringLiteral("请输入待加密字符串"), &Form1()},
      {QStringLiteral("你打开了加密文件存放目录，请点击确定解密。"), &Form3()},
  };
  EXPECT_EQ(opened, expected);
}

// A worker's box stands over the chooser while the chooser is open, else over the main window.
TEST_F(WindowOwnershipTest, WorkerBoxesStandOverTheWindowTheyReportTo) {
  const std::string result = EncryptedFolder(u"你好");
  Start();
  boxes_.HoldModelessBoxes(true);
  Form1().Memo1->setPlainText(QStringLiteral("加密"));
  Form1().N6->trigger();
  ASSERT_TRUE(RunEventsUntil([&] { return boxes_.OpenTexts().size() == 1; }));
  EXPECT_EQ(OwnerOfOpenBox(boxes_.OpenTexts().front()), &Form1());
  // A held box keeps its worker waiting and the run may open another after it, so answering is
  // repeated until no worker is left.
  ASSERT_TRUE(RunEventsUntil([&] {
    boxes_.AnswerAll();
    return RunningWorkerCount() == 0;
  }));

  OpenChooser();
  WalkInto(result);
  QTest::mouseClick(Form3().Button1, Qt::LeftButton);
  const QString length = QStringLiteral("解密端总共有：2字符");
  ASSERT_TRUE(RunEventsUntil([&] { return boxes_.OpenTexts().contains(length); }));
  EXPECT_EQ(OwnerOfOpenBox(length), &Form1());  // 确定 has closed the chooser

  // The chooser is reopened while the worker still waits on the length box. Answering first could
  // let the next box open before the chooser is back, and its owner would be the main window.
  Form1().N7->trigger();
  ASSERT_TRUE(boxes_.Answer(length));
  const QString done = QStringLiteral("解密成功！");
  ASSERT_TRUE(RunEventsUntil([&] { return boxes_.OpenTexts().contains(done); }));
  EXPECT_EQ(OwnerOfOpenBox(done), &Form3());
}

struct OwnerCase {
  const char* name;
  bool shown;
  bool minimised;
  bool ownedByMain;  // else by the chooser
};

TEST(WorkerBoxOwner, TheChooserWhileItIsOnTheScreen) {
  QWidget mainWindow;
  QWidget chooser;
  mainWindow.show();
  const std::vector<OwnerCase> cases{
      {"shown", true, false, false},
      {"hidden", false, false, true},
      {"minimised", true, true, true},
  };
  for (const OwnerCase& shape : cases) {
    // One chooser serves all cases, so both visibility and window state are set each time. Being
    // shown is not enough: the minimised chooser is visible too, yet the main window must own the
    // box.
    chooser.setVisible(shape.shown);
    chooser.setWindowState(shape.minimised ? Qt::WindowMinimized : Qt::WindowNoState);
    EXPECT_EQ(WorkerBoxOwner(&chooser, &mainWindow), shape.ownedByMain ? &mainWindow : &chooser)
        << shape.name;
  }
  EXPECT_EQ(WorkerBoxOwner(nullptr, &mainWindow), &mainWindow);
}

}  // namespace
}  // namespace yanzhou::ui::testing
