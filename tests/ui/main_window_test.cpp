// The main window: what the user sees, and its commands.
#include <QApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <cerrno>
#include <cstring>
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

using MainWindowTest = UiTest;
namespace layout = forms::layout::form1;

// Walks Qt's focus chain, which also holds widgets Tab never stops at, such as labels, and skips
// those without Qt::TabFocus. The chain is a ring, so the walk ends at the starting widget and
// returns it when nothing else takes Tab. Only the focus policy is looked at, not whether a widget
// is visible or enabled.
QWidget* NextInTabOrder(QWidget* widget) {
  QWidget* next = widget->nextInFocusChain();
  while (next != widget && !(next->focusPolicy() & Qt::TabFocus)) next = next->nextInFocusChain();
  return next;
}

struct Placement {
  QString name;
  QRect geometry;
};

TEST_F(MainWindowTest, LayoutAsTheUserSeesIt) {
  TForm1& form = Start().Form1();
  EXPECT_EQ(form.windowTitle(), QStringLiteral("砚舟加解密工具v1.0"));
  // The central widget is measured and not the window, whose height also includes the menu bar.
  EXPECT_EQ(form.centralWidget()->size(), ToQSize(layout::kClient));
  // Equal minimum and maximum sizes are what keep the user from resizing the window.
  EXPECT_EQ(form.minimumSize(), form.maximumSize());
  EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowCloseButtonHint));
  // QIcon never scales an image up, so asking for 64 by 64 and getting it shows that the icon
  // really holds a picture of at least that size.
  EXPECT_EQ(form.windowIcon().pixmap(64, 64).size(), QSize(64, 64));

  const std::vector<Placement> placements{
      {QStringLiteral("Image1"), ToQRect(layout::kImage1)},
      {QStringLiteral("ProgressBar1"), ToQRect(layout::kProgressBar1)},
      {QStringLiteral("Memo2"), ToQRect(layout::kMemo2)},
      {QStringLiteral("Memo1"), ToQRect(layout::kMemo1)},
  };
  for (const Placement& placement : placements) {
    // The lookup goes by object name, so renaming a control in the form breaks this test even if
    // its geometry stays right.
    const QWidget* control = form.findChild<QWidget*>(placement.name);
    ASSERT_NE(control, nullptr) << placement.name.toStdString();
    EXPECT_EQ(control->geometry(), placement.geometry) << placement.name.toStdString();
  }
  // This is the picture's own size; the label stretches it to its geometry, which is checked
  // separately above.
  EXPECT_EQ(form.Image1->pixmap().size(), QSize(658, 439));
  EXPECT_TRUE(form.Image1->hasScaledContents());

  // Labels are compared by position only, not by size.
  EXPECT_EQ(form.Label1->pos(), ToQPoint(layout::kLabel1));
  EXPECT_EQ(form.Label2->pos(), ToQRect(layout::kLabel2).topLeft());
  EXPECT_EQ(form.Label2->text(), QStringLiteral("源串"));
  EXPECT_EQ(form.Label3->pos(), ToQRect(layout::kLabel3).topLeft());
  EXPECT_EQ(form.Label3->text(), QStringLiteral("解密串"));

  EXPECT_EQ(form.ProgressBar1->minimum(), 0);
  EXPECT_EQ(form.ProgressBar1->maximum(), layout::kProgressMaximum);
  EXPECT_EQ(form.ProgressBar1->value(), 0);
  // That a long line stays one line is tested with the memo itself.
  for (const Memo* memo : {form.Memo1, form.Memo2}) {
    EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_FALSE(memo->isReadOnly());
    EXPECT_TRUE(memo->toPlainText().isEmpty());
  }
  EXPECT_EQ(NextInTabOrder(form.Memo2), form.Memo1);
}

// What one menu command should look like. `entries` lists the captions of its submenu in order and
// stays empty for a plain command.
struct MenuItem {
  QAction* item;
  QString caption;
  bool enabled;
  QList<QString> entries;
};

TEST_F(MainWindowTest, MenuWithItsCommands) {
  TForm1& form = Start().Form1();
  QStringList bar;
  for (const QAction* top : form.menuBar()->actions()) bar.append(top->text());
  EXPECT_EQ(bar,
            (QStringList{QStringLiteral("文件"), QStringLiteral("操作"), QStringLiteral("关于")}));

  // Both encrypt commands start disabled because the source text is empty at start-up; 解密 does not
  // depend on that text and is enabled.
  const std::vector<MenuItem> items{
      {form.wen1->menuAction(), QStringLiteral("文件"), true, {QStringLiteral("关闭软件")}},
      {form.N5, QStringLiteral("关闭软件"), true, {}},
      {form.N1->menuAction(),
       QStringLiteral("操作"),
       true,
       {QStringLiteral("加密"), QStringLiteral("口令加密…"), QStringLiteral("解密")}},
      {form.N6, QStringLiteral("加密"), false, {}},
      {form.SealedEncrypt, QStringLiteral("口令加密…"), false, {}},
      {form.N7, QStringLiteral("解密"), true, {}},
      {form.N2->menuAction(), QStringLiteral("关于"), true, {QStringLiteral("作者")}},
      {form.N8, QStringLiteral("作者"), true, {}},
  };
  for (const MenuItem& item : items) {
    EXPECT_EQ(item.item->text(), item.caption);
    EXPECT_EQ(item.item->isEnabled(), item.enabled) << item.caption.toStdString();
    EXPECT_TRUE(item.item->shortcut().isEmpty()) << item.caption.toStdString();
    QStringList entries;
    // A plain command has no menu, so `entries` stays empty and must equal the empty list in the
    // table.
    if (item.item->menu() != nullptr) {
      for (const QAction* entry : item.item->menu()->actions()) entries.append(entry->text());
    }
    EXPECT_EQ(entries, item.entries) << item.caption.toStdString();
  }
}

struct Typing {
  Qt::Key key;
  bool encryptEnabled;
};

// Typed for real, key by key: one character enables Encrypt, deleting it disables it again,
// a lone line break or space counts as text.
TEST_F(MainWindowTest, EncryptFollowsTheSourceText) {
  TForm1& form = Start().Form1();
  // The keys go into one memo and build on each other. Each Backspace empties it again, so every
  // inserted character is judged alone; reordering the steps changes what they prove.
  const std::vector<Typing> steps{{Qt::Key_A, true},      {Qt::Key_Backspace, false},
                                  {Qt::Key_Return, true}, {Qt::Key_Backspace, false},
                                  {Qt::Key_Space, true},  {Qt::Key_Backspace, false}};
  for (std::size_t index = 0; index < steps.size(); ++index) {
    QTest::keyClick(form.Memo1, steps[index].key);
    EXPECT_EQ(form.N6->isEnabled(), steps[index].encryptEnabled) << "after key " << index;
  }
}

TEST_F(MainWindowTest, EncryptWithoutWorkspaceSaysSoAndStartsNothing) {
  // A plain file takes the name CrypteResult before start-up, so the folder cannot be created and
  // the failure is the EEXIST quoted in the message.
  yanzhou::testing::WriteFileBytes(folder_ / "CrypteResult", "a file where the folder goes");
  TForm1& form = Start().Form1();
  form.Memo1->setPlainText(QStringLiteral("你好"));
  QWidget* modalWhileOpen = nullptr;
  // The modal widget has to be caught while the box is open, since the box is gone once trigger()
  // returns. The pointer is only compared with null afterwards, as the widget it named may no
  // longer exist.
  boxes_.WhenOpened(
      [&](const MessageBoxTestHook::Box&) { modalWhileOpen = QApplication::activeModalWidget(); });
  form.N6->trigger();

  // Below the sentence: which folder could not be made, and why.
  ASSERT_EQ(boxes_.Texts(),
            QStringList{QStringLiteral("加密临时文件夹创建失败\n无法创建文件夹") +
                        QString::fromStdString(folder_ / "CrypteResult") + QStringLiteral("：") +
                        QString::fromLocal8Bit(std::strerror(EEXIST))});
  const MessageBoxTestHook::Box& box = boxes_.Boxes().front();
  EXPECT_EQ(box.kind, BoxKind::Command);
  EXPECT_EQ(box.caption, ApplicationTitle());
  EXPECT_NE(modalWhileOpen, nullptr);
  // A refused command must not leave the source box locked.
  EXPECT_FALSE(form.Memo1->isReadOnly());
  EXPECT_EQ(RunningWorkerCount(), 0);
}

TEST_F(MainWindowTest, EncryptWithAnEmptyTextAsksForOne) {
  TForm1& form = Start().Form1();
  // Called directly because the menu item is disabled while the text is empty, and trigger() does
  // nothing on a disabled action.
  form.N6Click();
  EXPECT_EQ(boxes_.Texts(), QStringList{QStringLiteral("请输入待加密字符串")});
  EXPECT_EQ(RunningWorkerCount(), 0);
}

// From the menu to the result folder: the source box is read-only from the command until the
// scan's message has been closed, and the messages come in their order.
TEST_F(MainWindowTest, WholeEncryptionFromTheMenu) {
  TForm1& form = Start().Form1();
  QList<bool> readOnlyAtBoxes;
  // Records the state at the moment each box opens; reading it after the run would show only the
  // final one.
  boxes_.WhenOpened(
      [&](const MessageBoxTestHook::Box&) { readOnlyAtBoxes.append(form.Memo1->isReadOnly()); });
  form.Memo1->setPlainText(QStringLiteral("你好1"));
  form.N6->trigger();
  // Checked before any event is processed, so the lock has to come from the command itself and not
  // from the worker.
  EXPECT_TRUE(form.Memo1->isReadOnly());
  ASSERT_TRUE(WaitForWorkers());

  const std::string strCrypte =
      platform::JoinPath(platform::JoinPath(Here(), "CrypteResult"), "StrCrypte");
  const std::string result = platform::JoinPath(strCrypte, "Result_1");
  EXPECT_EQ(
      boxes_.Texts(),
      (QStringList{
          QStringLiteral("随机码表生成了：20983个随机值，请等待加密完成"),
          QStringLiteral("加密成功，总共处理了3个字符,工具单次能处理的最大字符个数为100000"),
          QStringLiteral("加密完成，可以打开") + FromPath(result) + QStringLiteral("解密！")}));
  // One value per box, in order: locked at the code table message, locked at the scan's message,
  // and editable by the time the finished message opens.
  EXPECT_EQ(readOnlyAtBoxes, (QList<bool>{true, true, false}));
  EXPECT_EQ(form.Label1->text(), QStringLiteral("加密结果存放目录为:") + FromPath(strCrypte));
  EXPECT_EQ(std::filesystem::file_size(platform::JoinPath(result, "Data.dat")), 24U);
  // 83932 is 20983 × 4, with 20983 being the number of values announced in the first box.
  EXPECT_EQ(std::filesystem::file_size(platform::JoinPath(result, "Encode.dat")), 83932U);
  EXPECT_EQ(std::filesystem::file_size(platform::JoinPath(result, "Select.dat")), 8U);
  EXPECT_FALSE(form.Memo1->isReadOnly());
  EXPECT_EQ(form.ProgressBar1->maximum(), 0);
}

TEST_F(MainWindowTest, TooLongTextIsRefusedAndTheSourceEditableAgain) {
  Start();
  // One character above the limit of 100000 named in the message, so this is the shortest text
  // that is refused.
  EncryptInWindow(QString(100001, QLatin1Char('a')));
  EXPECT_EQ(boxes_.Texts(),
            QStringList{QStringLiteral("待加密字符串最大长度超过100000，加密失败")});
  EXPECT_FALSE(Form1().Memo1->isReadOnly());
  // is_empty throws when the folder does not exist, so this shows two things: StrCrypte was made,
  // and no result folder was left in it.
  EXPECT_TRUE(std::filesystem::is_empty(folder_ / "CrypteResult/StrCrypte"));
}

TEST_F(MainWindowTest, TwoEncryptionsInARowWriteTwoFolders) {
  TForm1& form = Start().Form1();
  form.Memo1->setPlainText(QStringLiteral("第一\r\n第二"));
  form.N6->trigger();
  // Triggered again without waiting, so the second encryption may overlap the first; each must
  // still get a folder of its own. Which run gets which number is not checked.
  form.N6->trigger();
  ASSERT_TRUE(WaitForWorkers());
  for (const char* name : {"Result_1", "Result_2"}) {
    EXPECT_TRUE(std::filesystem::exists(
        folder_ / (std::string("CrypteResult/StrCrypte/") + name + "/Select.dat")))
        << name;
  }
}

TEST_F(MainWindowTest, AboutBoxesBlockNothing) {
  TForm1& form = Start().Form1();
  // Holding the boxes lets both be open together, which shows that the second command neither
  // waits for the first box nor reuses it.
  boxes_.HoldModelessBoxes(true);
  form.N8->trigger();
  form.N8->trigger();
  ASSERT_TRUE(RunEventsUntil([&] { return boxes_.OpenTexts().size() == 2; }));
  for (const MessageBoxTestHook::Box& box : boxes_.Boxes()) {
    EXPECT_EQ(box.kind, BoxKind::About);
    EXPECT_EQ(box.caption, QStringLiteral("关于砚舟"));
    EXPECT_EQ(box.widget->icon(), QMessageBox::NoIcon);
    // Without a parent window, and with no modal widget below, the box cannot block input to the
    // main window.
    EXPECT_EQ(box.widget->parentWidget(), nullptr);
  }
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  QTest::keyClicks(form.Memo2, QStringLiteral("still usable"));
  EXPECT_EQ(form.Memo2->toPlainText(), QStringLiteral("still usable"));
}

TEST_F(MainWindowTest, DecryptShowsTheOneChooser) {
  Start();
  EXPECT_FALSE(Form3().isVisible());
  Form1().N7->trigger();
  Form1().N7->trigger();
  EXPECT_TRUE(Form3().isVisible());
  int choosers = 0;
  // topLevelWidgets also includes hidden windows, so a second chooser would be counted even if it
  // never appeared.
  for (const QWidget* window : QApplication::topLevelWidgets()) {
    if (qobject_cast<const TForm3*>(window) != nullptr) ++choosers;
  }
  EXPECT_EQ(choosers, 1);
  EXPECT_TRUE(Form1().isEnabled());
}

// The parameter chooses the way out: true uses the menu command, false closes the window as its
// button does.
class ClosingTest : public UiTest, public ::testing::WithParamInterface<bool> {};

// 关闭软件 and the close button end the program the same way.
TEST_P(ClosingTest, ClosingTheMainWindowEndsTheProgram) {
  TForm1& form = Start().Form1();
  // The window must be visible first, or the later check that it is hidden would pass without any
  // closing.
  form.show();
  // The spy records only signals sent after it is made, so it has to stand before either way of
  // closing. Exactly one signal is expected.
  QSignalSpy closed(&form, &TForm1::Closed);
  if (GetParam()) {
    form.N5->trigger();
  } else {
    form.close();
  }
  EXPECT_EQ(closed.count(), 1);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.Workspace(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(MenuOrCloseButton, ClosingTest, ::testing::Bool());

// The worker holds what it uses; the window going away releases its box and it runs to its end.
TEST_F(MainWindowTest, ClosingWhileAWorkerWaitsNeitherCrashesNorHangs) {
  Start();
  boxes_.HoldModelessBoxes(true);
  Form1().Memo1->setPlainText(QStringLiteral("你好"));
  Form1().N6->trigger();
  // Makes sure that the worker really is waiting at its box before the window goes away, as that
  // is the case under test.
  ASSERT_TRUE(RunEventsUntil([&] { return !boxes_.OpenTexts().empty(); }));
  Form1().close();
  windows_.reset();
  // Nobody answers the box here. The worker can end only if destroying the windows releases it;
  // otherwise this wait fails.
  ASSERT_TRUE(WaitForWorkers());
  EXPECT_TRUE(boxes_.OpenTexts().empty());
}

}  // namespace
}  // namespace yanzhou::ui::testing
