// 口令加密… and sealed folders in the desktop program: the menu item beside 加密, the passphrase
// box typed into from the keyboard, its refusals as screen readers hear them, the sealed result
// folder, and its opening from the chooser.
#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <filesystem>

#include "decryption/decryption_thread.h"
#include "platform/paths.h"
#include "seal/sealed_file.h"
#include "seal/sealed_folder.h"
#include "support/sealed_runs.h"
#include "ui/qt/passphrase_box.h"
#include "ui/qt/qt_strings.h"
#include "ui_test_support.h"

namespace yanzhou::ui::testing {
namespace {

const QString kSealedRecognised =
    QStringLiteral("你打开了口令加密文件存放目录，请点击确定并输入口令解密。");

// Keys as the keyboard sends them: to whichever widget has the focus.
void Press(Qt::Key key) {
  QWidget* focused = QApplication::focusWidget();
  ASSERT_NE(focused, nullptr);
  QTest::keyClick(focused, key);
}
// A character beyond ASCII comes as the input method gives it: a key event with its text.
void Type(const QString& text) {
  QWidget* focused = QApplication::focusWidget();
  ASSERT_NE(focused, nullptr);
  for (const QChar character : text) {
    if (character.unicode() < 0x80) {
      QTest::keyClick(focused, character.toLatin1());
    } else {
      QTest::sendKeyEvent(QTest::Click, focused, Qt::Key_unknown, QString(character),
                          Qt::NoModifier);
    }
  }
}

// What a screen reader is told of a field besides its name.
QString ReaderDescription(QWidget* field) {
  return QAccessible::queryAccessibleInterface(field)->text(QAccessible::Description);
}

// What a user does in one passphrase box, looked at as it goes.
using BoxSteps = std::function<void(PassphraseBox&)>;

class PassphraseBoxTest : public UiTest {
 protected:
  // Each box that opens gets the next steps; a box beyond them is cancelled.
  void WhenBoxesOpen(std::vector<BoxSteps> steps) {
    steps_ = std::move(steps);
    hook_ = std::make_unique<PassphraseBoxTestHook>([this](PassphraseBox& box) {
      ++opened_;
      if (steps_.empty()) {
        box.reject();
        return;
      }
      const BoxSteps next = std::move(steps_.front());
      steps_.erase(steps_.begin());
      // The window manager's part: the box that opens takes the activation. (A box counts as
      // active for Qt already while a window beside it under the same owner has the focus.)
      box.activateWindow();
      EXPECT_TRUE(
          RunEventsUntil([&] { return QGuiApplication::focusWindow() == box.windowHandle(); }));
      EXPECT_EQ(QApplication::focusWidget(), box.PassphraseEdit) << "the keyboard is in the box ";
      next(box);
      // Steps that went wrong must not leave the program waiting for the box.
      if (box.isVisible()) box.reject();
    });
  }
  // Types the passphrase twice and presses Enter.
  static BoxSteps Twice(const QString& passphrase) {
    return [passphrase](PassphraseBox&) {
      Type(passphrase);
      Press(Qt::Key_Tab);
      Type(passphrase);
      Press(Qt::Key_Return);
    };
  }
  static BoxSteps Once(const QString& passphrase) {
    return [passphrase](PassphraseBox&) {
      Type(passphrase);
      Press(Qt::Key_Return);
    };
  }
  // 口令加密… on a text; the result folder once the run has ended.
  std::string SealInWindow(const QString& text, const QString& passphrase) {
    Form1().SetSealCost(yanzhou::testing::kCheapSealCost);
    Form1().Memo1->setPlainText(text);
    WhenBoxesOpen({Twice(passphrase)});
    Form1().SealedEncrypt->trigger();
    EXPECT_TRUE(WaitForWorkers());
    return platform::JoinPath(platform::JoinPath(Here(), "CrypteResult/StrCrypte"), "Result_1");
  }
  // Decrypt from the menu, then down into the folder, which the chooser recognises.
  void ChooseFolder(const std::string& folder) {
    const std::string here = Here();  // entering a folder makes it the current one
    Form1().N7->trigger();
    ASSERT_TRUE(RunEventsUntil([&] { return Form3().DirectoryListBox1->topLevelItemCount() > 0; }));
    for (const char* step : {"CrypteResult", "CrypteResult/StrCrypte"}) {
      EnterFolder(FromPath(platform::JoinPath(here, step)));
    }
    EnterFolder(FromPath(folder));
  }

  std::vector<BoxSteps> steps_;
  std::unique_ptr<PassphraseBoxTestHook> hook_;
  int opened_ = 0;
};

// 口令加密… comes right after 加密 and is enabled exactly when 加密 is, as the text is typed.
TEST_F(PassphraseBoxTest, SealedEncryptFollowsEncrypt) {
  Start();
  QMenu& operations = *Form1().N1;
  ASSERT_GE(operations.actions().size(), 3);
  EXPECT_EQ(operations.actions()[0], Form1().N6);
  EXPECT_EQ(operations.actions()[1], Form1().SealedEncrypt);
  EXPECT_EQ(operations.actions()[2], Form1().N7);
  EXPECT_EQ(Form1().SealedEncrypt->text(), QStringLiteral("口令加密…"));
  EXPECT_FALSE(Form1().SealedEncrypt->isEnabled());
  QTest::keyClick(Form1().Memo1, Qt::Key_A);
  EXPECT_TRUE(Form1().N6->isEnabled());
  EXPECT_TRUE(Form1().SealedEncrypt->isEnabled());
  QTest::keyClick(Form1().Memo1, Qt::Key_Backspace);
  EXPECT_FALSE(Form1().N6->isEnabled());
  EXPECT_FALSE(Form1().SealedEncrypt->isEnabled());
}

// The box belongs to the main window and blocks the program; an empty passphrase and a
// differing second one are said in the box, the other field keeping what was typed; then the
// run seals Result_1, which holds Sealed.dat alone and opens with that passphrase.
TEST_F(PassphraseBoxTest, RefusesInTheBoxThenSeals) {
  Start();
  Form1().SetSealCost(yanzhou::testing::kCheapSealCost);
  Form1().Memo1->setPlainText(QStringLiteral("封存的文本"));
  WhenBoxesOpen({[this](PassphraseBox& box) {
    EXPECT_EQ(box.windowTitle(), QStringLiteral("口令加密"));
    EXPECT_EQ(box.parentWidget(), &Form1());
    EXPECT_EQ(box.windowModality(), Qt::ApplicationModal);
    EXPECT_LE((box.geometry().center() - Form1().geometry().center()).manhattanLength(), 8)
        << "centred over it";
    EXPECT_EQ(box.PassphraseEdit->echoMode(), QLineEdit::Password);
    ASSERT_NE(box.AgainEdit, nullptr);
    EXPECT_EQ(box.AgainEdit->echoMode(), QLineEdit::Password);
    EXPECT_EQ(QApplication::focusWidget(), box.PassphraseEdit);

    Press(Qt::Key_Return);
    EXPECT_EQ(box.MessageLabel->text(), QStringLiteral("口令不能为空，请输入口令"));
    EXPECT_TRUE(box.isVisible());
    EXPECT_EQ(ReaderDescription(box.PassphraseEdit), box.MessageLabel->text());
    EXPECT_EQ(ReaderDescription(box.AgainEdit), QString());
    Type(QStringLiteral("口令abc"));
    Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), box.AgainEdit);
    Type(QStringLiteral("口令abd"));
    Press(Qt::Key_Return);
    EXPECT_EQ(box.MessageLabel->text(), QStringLiteral("两次输入的口令不一致，请再次输入"));
    EXPECT_EQ(box.PassphraseEdit->text(), QStringLiteral("口令abc")) << "kept";
    EXPECT_TRUE(box.AgainEdit->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), box.AgainEdit);
    EXPECT_EQ(ReaderDescription(box.AgainEdit), box.MessageLabel->text()) << "the field refused";
    EXPECT_EQ(ReaderDescription(box.PassphraseEdit), QString()) << "the earlier refusal is gone";
    // Tab reaches 确定 and 取消 and comes back round.
    Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), box.OkButton);
    Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), box.CancelButton);
    Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), box.PassphraseEdit);
    Press(Qt::Key_Tab);
    Type(QStringLiteral("口令abc"));
    Press(Qt::Key_Return);
    EXPECT_TRUE(box.PassphraseEdit->text().isEmpty()) << "cleared once taken";
    EXPECT_TRUE(box.AgainEdit->text().isEmpty());
  }});
  Form1().SealedEncrypt->trigger();
  ASSERT_TRUE(WaitForWorkers());
  EXPECT_EQ(opened_, 1);

  const std::string result =
      platform::JoinPath(platform::JoinPath(Here(), "CrypteResult/StrCrypte"), "Result_1");
  EXPECT_TRUE(seal::IsSealedFolder(result));
  EXPECT_FALSE(seal::HoldsPlainFile(result));
  const auto opened = seal::OpenSealedFile(seal::ReadSealedFile(seal::SealedFilePath(result)),
                                           yanzhou::testing::SecretOf("口令abc"));
  EXPECT_TRUE(std::holds_alternative<ResultFileBytes>(opened));
  EXPECT_FALSE(Form1().Memo1->isReadOnly());
}

// Esc and 取消 start nothing and leave the text editable.
TEST_F(PassphraseBoxTest, CancellingStartsNothing) {
  Start();
  Form1().Memo1->setPlainText(QStringLiteral("abc"));
  WhenBoxesOpen({[](PassphraseBox&) {
                   Type(QStringLiteral("x"));
                   Press(Qt::Key_Escape);
                 },
                 [](PassphraseBox& box) {
                   Type(QStringLiteral("x"));
                   QTest::mouseClick(box.CancelButton, Qt::LeftButton);
                 }});
  Form1().SealedEncrypt->trigger();
  Form1().SealedEncrypt->trigger();
  ASSERT_TRUE(WaitForWorkers());
  EXPECT_EQ(opened_, 2);
  EXPECT_TRUE(std::filesystem::is_empty(folder_ / "CrypteResult/StrCrypte"));
  EXPECT_FALSE(Form1().Memo1->isReadOnly());
  EXPECT_TRUE(boxes_.Texts().isEmpty());
}

// The chooser recognises a sealed folder; 确定 asks for the passphrase once. Cancelling keeps
// the chooser; a wrong passphrase is refused and leaves 解密串 as it was; the right one gives
// the text back exactly.
TEST_F(PassphraseBoxTest, ChooserOpensASealedFolderWithItsPassphrase) {
  Start();
  const QString text = QStringLiteral("口令加密的文本\r\nsecond 行 2");
  const std::string sealed = SealInWindow(text, QStringLiteral("正确"));
  ASSERT_TRUE(seal::IsSealedFolder(sealed));
  ChooseFolder(sealed);
  EXPECT_TRUE(boxes_.Texts().contains(kSealedRecognised));
  EXPECT_EQ(Form3().SealedDecryptFolder(), FromPath(sealed));
  Form1().Memo2->setPlainText(QStringLiteral("kept"));

  opened_ = 0;
  WhenBoxesOpen({[this](PassphraseBox& box) {
                   EXPECT_EQ(box.windowTitle(), QStringLiteral("口令解密"));
                   EXPECT_EQ(box.AgainEdit, nullptr) << "one field";
                   EXPECT_EQ(box.parentWidget(), &Form1());
                   Press(Qt::Key_Escape);
                 },
                 Once(QStringLiteral("错误")), Once(QStringLiteral("正确"))});
  QTest::mouseClick(Form3().Button1, Qt::LeftButton);
  EXPECT_TRUE(Form3().isVisible()) << "cancelled: the chooser stays";
  EXPECT_TRUE(RunEventsUntil([&] {
    return QGuiApplication::focusWindow() == Form3().windowHandle();
  })) << "and has the keyboard back";
  ASSERT_TRUE(WaitForWorkers());

  const qsizetype before = boxes_.Texts().size();
  QTest::mouseClick(Form3().Button1, Qt::LeftButton);
  ASSERT_TRUE(WaitForWorkers());
  ASSERT_TRUE(RunEventsUntil([&] { return boxes_.Texts().size() > before; }));
  EXPECT_EQ(boxes_.Texts().mid(before), QStringList{FromU16(kSealRefusedText)});
  EXPECT_EQ(MemoText(*Form1().Memo2), QStringLiteral("kept"));

  Form1().N7->trigger();
  ASSERT_TRUE(RunEventsUntil([&] { return Form3().isVisible(); }));
  QTest::mouseClick(Form3().Button1, Qt::LeftButton);
  ASSERT_TRUE(WaitForWorkers());
  ASSERT_TRUE(RunEventsUntil([&] { return MemoText(*Form1().Memo2) != QStringLiteral("kept"); }));
  EXPECT_EQ(MemoText(*Form1().Memo2), text + QStringLiteral("\r\n"));
  EXPECT_EQ(opened_, 3);
}

}  // namespace
}  // namespace yanzhou::ui::testing
