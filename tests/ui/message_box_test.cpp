// The program's boxes: their caption, wide enough for it, text that can be copied, and
// several open at once each in sight.
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <new>
#include <stdexcept>
#include <vector>

#include "ui/qt/message_box.h"
#include "ui_test_support.h"

namespace yanzhou::ui {
namespace {

struct Title {
  QString programFile;
  QString title;
};

TEST(MessageBoxCaption, ProgramFileNameUpToItsFirstDot) {
  const std::vector<Title> cases{
      {QStringLiteral("/usr/local/bin/yanzhou"), QStringLiteral("yanzhou")},
      {QStringLiteral("C:/tools/yanzhou.exe"), QStringLiteral("yanzhou")},
      {QStringLiteral("/opt/yanzhou.v1.exe"), QStringLiteral("yanzhou")},
  };
  for (const Title& shape : cases) EXPECT_EQ(TitleOfProgramFile(shape.programFile), shape.title);
}

}  // namespace
}  // namespace yanzhou::ui

namespace yanzhou::ui::testing {
namespace {

class MessageBoxTest : public UiTest {
 protected:
  QMessageBox& OpenWorkerBox(const QString& text, QWidget* owner = nullptr) {
    boxes_.HoldModelessBoxes(true);
    MessageBox::Worker(text, owner, [] {});
    EXPECT_TRUE(RunEventsUntil([&] { return boxes_.OpenTexts().contains(text); }));
    return *boxes_.Boxes().back().widget;
  }
  static QLabel& TextLabel(QMessageBox& box) {
    for (QLabel* label : box.findChildren<QLabel*>()) {
      if (label->text() == box.text()) return *label;
    }
    throw std::runtime_error("the box has no label with its text");
  }
};

TEST_F(MessageBoxTest, BoxIsWideEnoughForItsCaption) {
  QFont titleFont = QApplication::font();
  titleFont.setBold(true);
  const int caption = QFontMetrics(titleFont).horizontalAdvance(ApplicationTitle());
  for (const QString& text : {QStringLiteral("解密成功！"), QStringLiteral("x")}) {
    const QMessageBox& box = OpenWorkerBox(text);
    // The caption, the window icon and three title-bar buttons.
    EXPECT_GE(box.width(), caption + 150) << text.toStdString();
  }
}

TEST_F(MessageBoxTest, TextCanBeSelectedAndCopiedByKeyboardAndMouse) {
  const QString path = QStringLiteral("加密完成，可以打开/tmp/一/CrypteResult/StrCrypte/Result_1");
  QMessageBox& box = OpenWorkerBox(path);
  QLabel& label = TextLabel(box);
  EXPECT_TRUE(label.textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
  EXPECT_TRUE(label.textInteractionFlags().testFlag(Qt::TextSelectableByKeyboard));

  QApplication::clipboard()->clear();
  QTest::keyClick(&label, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(&label, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), path);

  label.setSelection(0, 0);
  const QPoint from(1, label.height() / 2);
  const QPoint to(label.width() - 1, label.height() / 2);
  QTest::mousePress(&label, Qt::LeftButton, {}, from);
  QTest::mouseMove(&label, to);
  QTest::mouseRelease(&label, Qt::LeftButton, {}, to);
  EXPECT_FALSE(label.selectedText().isEmpty());
}

// Each further box stands offset from the last one still open, so none hides another.
TEST_F(MessageBoxTest, BoxesOpenAtOnceCascade) {
  const QPoint first = OpenWorkerBox(QStringLiteral("first")).geometry().topLeft();
  const QPoint second = OpenWorkerBox(QStringLiteral("second")).geometry().topLeft();
  const QPoint third = OpenWorkerBox(QStringLiteral("third")).geometry().topLeft();
  EXPECT_EQ(second - first, QPoint(24, 24));
  EXPECT_EQ(third - second, QPoint(24, 24));

  ASSERT_TRUE(boxes_.Answer(QStringLiteral("third")));
  const QPoint fourth = OpenWorkerBox(QStringLiteral("fourth")).geometry().topLeft();
  EXPECT_EQ(fourth - second, QPoint(24, 24));

  boxes_.AnswerAll();
  EXPECT_EQ(OpenWorkerBox(QStringLiteral("alone")).geometry().topLeft(), first);
}

TEST_F(MessageBoxTest, WorkerBoxStandsOverItsOwnerAndBlocksNothing) {
  QWidget owner;
  owner.show();
  QMessageBox& box = OpenWorkerBox(QStringLiteral("over the owner"), &owner);
  EXPECT_EQ(box.parentWidget(), &owner);
  EXPECT_TRUE(box.isWindow());
  EXPECT_EQ(box.windowModality(), Qt::NonModal);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
}  // namespace yanzhou::ui::testing

namespace yanzhou::ui::testing {
namespace {

// Fails as an event handler of the program's would when memory runs out, or for a reason
// nobody foresaw.
class FailingObject : public QObject {
 public:
  explicit FailingObject(std::function<void()> fail) : fail_(std::move(fail)) {}
  bool event(QEvent* event) override {
    if (event->type() != QEvent::User) return QObject::event(event);
    fail_();
    return true;
  }

 private:
  std::function<void()> fail_;
};

// The program's application object is the last line: the failure is told in the error box and
// the event loop goes on with the next event.
TEST_F(UiTest, AnErrorThatEscapesAnEventHandlerIsToldInABoxAndTheProgramGoesOn) {
  FailingObject outOfMemory([] { throw std::bad_alloc(); });
  FailingObject unforeseen([] { throw std::runtime_error("something unforeseen"); });
  bool after = false;
  QCoreApplication::postEvent(&outOfMemory, new QEvent(QEvent::User));
  QCoreApplication::postEvent(&unforeseen, new QEvent(QEvent::User));
  QTimer::singleShot(0, [&after] { after = true; });
  QTRY_VERIFY(after);
  ASSERT_EQ(boxes_.Texts(),
            (QStringList{QStringLiteral("内存不足"), QStringLiteral("something unforeseen")}));
  EXPECT_EQ(boxes_.Boxes().front().kind, BoxKind::Error);
}

}  // namespace
}  // namespace yanzhou::ui::testing
