// The text box the main window's memos are made of, driven as a user drives it: keys, the
// clipboard, an input method, the mouse's context menu, on a real widget.
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <vector>

#include "ui/qt/memo.h"
#include "ui/qt/memo_text.h"
#include "ui_test_support.h"

namespace yanzhou::ui::testing {
namespace {

class MemoTest : public ::testing::Test {
 public:
  void SetUp() override {
    window_.setFont(QFont(QStringLiteral("Tahoma"), 8));
    memo_->setGeometry(10, 10, 257, 249);
    before_->setGeometry(300, 10, 50, 20);
    after_->setGeometry(300, 40, 50, 20);
    QWidget::setTabOrder(before_, memo_);
    QWidget::setTabOrder(memo_, after_);
    window_.resize(400, 300);
    window_.show();
    window_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
    memo_->setFocus();
  }

  void Keys(const QString& typed) { QTest::keyClicks(memo_, typed); }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(memo_, key, modifiers);
  }
  void Compose(const QString& preedit, const QString& commit) {
    QInputMethodEvent event(preedit, {});
    event.setCommitString(commit);
    QApplication::sendEvent(memo_, &event);
  }

  QWidget window_;
  QLineEdit* before_ = new QLineEdit(&window_);
  Memo* memo_ = new Memo(&window_);
  QLineEdit* after_ = new QLineEdit(&window_);
};

struct EditCase {
  const char* name;
  std::function<void(MemoTest&)> steps;
  QString text;
  qsizetype caret;
};

// Each case starts from an empty box.
TEST_F(MemoTest, EditingByKeyboardAndClipboard) {
  const std::vector<EditCase> cases{
      {"typing", [](MemoTest& t) { t.Keys(QStringLiteral("ab c")); }, QStringLiteral("ab c"), 4},
      {"enter starts a line",
       [](MemoTest& t) {
         t.Keys(QStringLiteral("ab"));
         t.Key(Qt::Key_Return);
         t.Keys(QStringLiteral("c"));
       },
       QStringLiteral("ab\nc"), 4},
      {"backspace and delete",
       [](MemoTest& t) {
         t.Keys(QStringLiteral("abcd"));
         t.Key(Qt::Key_Backspace);
         t.Key(Qt::Key_Home);
         t.Key(Qt::Key_Delete);
       },
       QStringLiteral("bc"), 0},
      {"typing replaces the selection",
       [](MemoTest& t) {
         t.Keys(QStringLiteral("hello world"));
         t.Key(Qt::Key_Home, Qt::ShiftModifier);
         t.Keys(QStringLiteral("x"));
       },
       QStringLiteral("x"), 1},
      {"paste turns every line break into one",
       [](MemoTest& t) {
         QApplication::clipboard()->setText(QStringLiteral("一\r\n二\r三\u2029四\n"));
         t.Key(Qt::Key_V, Qt::ControlModifier);
       },
       QStringLiteral("一\n二\n三\n四\n"), 8},
      {"cut and paste back",
       [](MemoTest& t) {
         t.Keys(QStringLiteral("abc"));
         t.Key(Qt::Key_Left, Qt::ShiftModifier);
         t.Key(Qt::Key_Left, Qt::ShiftModifier);
         t.Key(Qt::Key_X, Qt::ControlModifier);
         t.Key(Qt::Key_Home);
         t.Key(Qt::Key_V, Qt::ControlModifier);
       },
       QStringLiteral("bca"), 2},
      {"a surrogate pair goes as one",
       [](MemoTest& t) {
         t.Compose({}, QStringLiteral("a\U0001F600"));
         t.Key(Qt::Key_Left);
         t.Key(Qt::Key_Left);
         t.Key(Qt::Key_Right);
         t.Key(Qt::Key_Delete);
       },
       QStringLiteral("a"), 1},
      {"up and down keep the column",
       [](MemoTest& t) {
         t.Keys(QStringLiteral("aaaa"));
         t.Key(Qt::Key_Return);
         t.Keys(QStringLiteral("b"));
         t.Key(Qt::Key_Return);
         t.Keys(QStringLiteral("aaaa"));
         t.Key(Qt::Key_Up);
         t.Key(Qt::Key_Up);
       },
       QStringLiteral("aaaa\nb\naaaa"), 4},
  };
  for (const EditCase& edit : cases) {
    memo_->clear();
    edit.steps(*this);
    EXPECT_EQ(memo_->toPlainText(), edit.text) << edit.name;
    EXPECT_EQ(memo_->CaretPosition(), edit.caret) << edit.name;
  }
}

// Typing merges into one step; a paste is a step of its own; redo takes back the undo.
TEST_F(MemoTest, UndoAndRedo) {
  Compose({}, QStringLiteral("你好"));
  QApplication::clipboard()->setText(QStringLiteral("世界"));
  Key(Qt::Key_V, Qt::ControlModifier);
  Key(Qt::Key_Backspace);
  const std::vector<std::pair<std::function<void()>, QString>> steps{
      {[&] { Key(Qt::Key_Z, Qt::ControlModifier); }, QStringLiteral("你好世界")},
      {[&] { Key(Qt::Key_Z, Qt::ControlModifier); }, QStringLiteral("你好")},
      {[&] { Key(Qt::Key_Z, Qt::ControlModifier); }, QString()},
      {[&] { Key(Qt::Key_Z, Qt::ControlModifier); }, QString()},
      {[&] { Key(Qt::Key_Y, Qt::ControlModifier); }, QStringLiteral("你好")},
      {[&] { Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); },
       QStringLiteral("你好世界")},
      {[&] { Keys(QStringLiteral("!")); }, QStringLiteral("你好世界!")},
      {[&] { Key(Qt::Key_Y, Qt::ControlModifier); }, QStringLiteral("你好世界!")},
  };
  for (std::size_t index = 0; index < steps.size(); ++index) {
    steps[index].first();
    EXPECT_EQ(memo_->toPlainText(), steps[index].second) << "step " << index;
  }
}

TEST_F(MemoTest, SelectionAndCopy) {
  memo_->setPlainText(QStringLiteral("第一行\n第二行"));
  const std::vector<std::pair<std::function<void()>, QString>> cases{
      {[&] { Key(Qt::Key_A, Qt::ControlModifier); }, QStringLiteral("第一行\n第二行")},
      {[&] {
         Key(Qt::Key_Home, Qt::ControlModifier);
         Key(Qt::Key_End, Qt::ShiftModifier);
       },
       QStringLiteral("第一行")},
      {[&] {
         Key(Qt::Key_Home, Qt::ControlModifier);
         Key(Qt::Key_Down, Qt::ShiftModifier);
       },
       QStringLiteral("第一行\n")},
      {[&] { memo_->Select(4, 6); }, QStringLiteral("第二")},
  };
  for (std::size_t index = 0; index < cases.size(); ++index) {
    QApplication::clipboard()->clear();
    cases[index].first();
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(memo_->SelectedText(), cases[index].second) << "case " << index;
    EXPECT_EQ(QApplication::clipboard()->text(), cases[index].second) << "case " << index;
  }
  EXPECT_EQ(memo_->toPlainText(), QStringLiteral("第一行\n第二行"));
}

// A read-only box takes no edit from any side, but still selects and copies.
TEST_F(MemoTest, ReadOnlyRefusesEveryEdit) {
  memo_->setPlainText(QStringLiteral("固定"));
  memo_->setReadOnly(true);
  QSignalSpy changes(memo_, &Memo::textChanged);
  QApplication::clipboard()->setText(QStringLiteral("粘贴"));
  const std::vector<std::pair<const char*, std::function<void()>>> attempts{
      {"typing", [&] { Keys(QStringLiteral("x")); }},
      {"backspace", [&] { Key(Qt::Key_Backspace); }},
      {"enter", [&] { Key(Qt::Key_Return); }},
      {"paste", [&] { Key(Qt::Key_V, Qt::ControlModifier); }},
      {"cut",
       [&] {
         Key(Qt::Key_A, Qt::ControlModifier);
         Key(Qt::Key_X, Qt::ControlModifier);
       }},
      {"input method", [&] { Compose({}, QStringLiteral("输入")); }},
      {"undo", [&] { Key(Qt::Key_Z, Qt::ControlModifier); }},
  };
  for (const auto& [name, attempt] : attempts) {
    attempt();
    EXPECT_EQ(memo_->toPlainText(), QStringLiteral("固定")) << name;
  }
  EXPECT_EQ(changes.count(), 0);
  EXPECT_FALSE(memo_->inputMethodQuery(Qt::ImEnabled).toBool());
  Key(Qt::Key_A, Qt::ControlModifier);
  Key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("固定"));

  memo_->setReadOnly(false);
  Key(Qt::Key_End);
  Compose({}, QStringLiteral("了"));
  EXPECT_EQ(memo_->toPlainText(), QStringLiteral("固定了"));
}

// Composed text is shown, not stored, until the input method commits it.
TEST_F(MemoTest, InputMethodComposesAndCommits) {
  QSignalSpy changes(memo_, &Memo::textChanged);
  Keys(QStringLiteral("ab"));
  const int typed = changes.count();
  struct Step {
    QString preedit;
    QString commit;
    QString text;
    int changes;
  };
  const std::vector<Step> steps{
      {QStringLiteral("ni"), {}, QStringLiteral("ab"), 0},
      {QStringLiteral("nihao"), {}, QStringLiteral("ab"), 0},
      {{}, QStringLiteral("你好"), QStringLiteral("ab你好"), 1},
      {QStringLiteral("shi"), {}, QStringLiteral("ab你好"), 1},
      {{}, QStringLiteral("世界"), QStringLiteral("ab你好世界"), 2},
  };
  for (std::size_t index = 0; index < steps.size(); ++index) {
    Compose(steps[index].preedit, steps[index].commit);
    EXPECT_EQ(memo_->toPlainText(), steps[index].text) << "step " << index;
    EXPECT_EQ(changes.count() - typed, steps[index].changes) << "step " << index;
  }
  EXPECT_EQ(memo_->CaretPosition(), 6);
  EXPECT_TRUE(memo_->inputMethodQuery(Qt::ImEnabled).toBool());
  EXPECT_EQ(memo_->inputMethodQuery(Qt::ImSurroundingText).toString(),
            QStringLiteral("ab你好世界"));
  EXPECT_EQ(memo_->inputMethodQuery(Qt::ImCursorPosition).toInt(), 6);

  // A commit that replaces what stands before the caret, as some methods correct a word.
  QInputMethodEvent correction({}, {});
  correction.setCommitString(QStringLiteral("地球"), -2, 2);
  QApplication::sendEvent(memo_, &correction);
  EXPECT_EQ(memo_->toPlainText(), QStringLiteral("ab你好地球"));
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(memo_->toPlainText(), QStringLiteral("ab你好世界"));
}

// An input method is told about the text near the caret, not about a whole long line.
TEST_F(MemoTest, InputMethodSeesTheCaretsNeighbourhood) {
  memo_->setPlainText(QString(100000, QChar(0x4E2D)));
  Key(Qt::Key_End);
  const QString around = memo_->inputMethodQuery(Qt::ImSurroundingText).toString();
  EXPECT_GT(around.size(), 0);
  EXPECT_LE(around.size(), 1000);
  EXPECT_EQ(memo_->inputMethodQuery(Qt::ImCursorPosition).toInt(), around.size());
  EXPECT_EQ(memo_->inputMethodQuery(Qt::ImAbsolutePosition).toInt(), 100000);
  const QRect caret = memo_->inputMethodQuery(Qt::ImCursorRectangle).toRect();
  EXPECT_TRUE(memo_->rect().contains(caret.center()));
}

TEST_F(MemoTest, TabTypesOrLeavesTheBoxAsAsked) {
  struct Case {
    bool tabChangesFocus;
    Qt::KeyboardModifiers modifiers;
    QWidget* focusAfter;
    QString text;
  };
  const std::vector<Case> cases{
      {false, Qt::NoModifier, memo_, QStringLiteral("\t")},
      {true, Qt::NoModifier, after_, QString()},
      {true, Qt::ShiftModifier, before_, QString()},
  };
  for (const Case& tab : cases) {
    memo_->clear();
    memo_->setTabChangesFocus(tab.tabChangesFocus);
    memo_->setFocus();
    QTest::keyClick(memo_, Qt::Key_Tab, tab.modifiers);
    EXPECT_EQ(QApplication::focusWidget(), tab.focusAfter) << tab.tabChangesFocus;
    EXPECT_EQ(memo_->toPlainText(), tab.text) << tab.tabChangesFocus;
  }
}

// A line of 100000 characters stays one line; Home and End reach both of its ends and the
// view follows the caret there.
TEST_F(MemoTest, LongLineCaretMovement) {
  const QString line = QString(50000, QChar(0x4E2D)) + QString(50000, QLatin1Char('x'));
  memo_->setPlainText(line + QStringLiteral("\n第二行"));
  const QRect start = memo_->cursorRect();
  struct Step {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    qsizetype caret;
  };
  const std::vector<Step> steps{
      {Qt::Key_End, Qt::NoModifier, 100000},   {Qt::Key_Home, Qt::NoModifier, 0},
      {Qt::Key_End, Qt::NoModifier, 100000},   {Qt::Key_Left, Qt::NoModifier, 99999},
      {Qt::Key_Down, Qt::NoModifier, 100004},  {Qt::Key_Up, Qt::NoModifier, 99999},
      {Qt::Key_Right, Qt::NoModifier, 100000}, {Qt::Key_Right, Qt::NoModifier, 100001},
  };
  for (const Step& step : steps) {
    Key(step.key, step.modifiers);
    EXPECT_EQ(memo_->CaretPosition(), step.caret) << step.key;
    const QRect caret = memo_->cursorRect();
    EXPECT_TRUE(memo_->viewport()->rect().contains(caret.center())) << step.key;
    if (step.caret <= 100000) {
      EXPECT_EQ(caret.top(), start.top()) << step.key;
    }
  }
  Key(Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(memo_->cursorRect(), start);
}

// What is shown of a long line is drawn where the view stands: the selection's colour fills
// the box at the end of the line as well as at its start.
TEST_F(MemoTest, LongLineIsDrawnWhereverTheViewStands) {
  memo_->setPlainText(QString(100000, QChar(0x4E2D)));
  const QColor highlight = memo_->palette().color(QPalette::Highlight);
  // Most of the line's band across the box is in the selection's colour.
  const auto highlighted = [&] {
    const QImage shot = memo_->viewport()->grab().toImage();
    const int y = memo_->cursorRect().top() + 1;
    int count = 0;
    for (int x = 0; x < shot.width(); ++x) count += shot.pixelColor(x, y) == highlight ? 1 : 0;
    return count > shot.width() / 2;
  };
  EXPECT_FALSE(highlighted());
  Key(Qt::Key_End);
  Key(Qt::Key_Home, Qt::ShiftModifier);
  EXPECT_EQ(memo_->SelectedText().size(), 100000);
  EXPECT_EQ(memo_->CaretPosition(), 0);
  EXPECT_TRUE(highlighted());
  Key(Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(memo_->CaretPosition(), 100000);
  EXPECT_TRUE(highlighted());
}

// Every change of the text is signalled, however it was made.
TEST_F(MemoTest, SignalsEveryChange) {
  QSignalSpy changes(memo_, &Memo::textChanged);
  const std::vector<std::pair<const char*, std::function<void()>>> changers{
      {"typing", [&] { Keys(QStringLiteral("a")); }},
      {"backspace", [&] { Key(Qt::Key_Backspace); }},
      {"paste",
       [&] {
         QApplication::clipboard()->setText(QStringLiteral("\n"));
         Key(Qt::Key_V, Qt::ControlModifier);
       }},
      {"undo", [&] { Key(Qt::Key_Z, Qt::ControlModifier); }},
      {"set as a whole", [&] { memo_->setPlainText(QStringLiteral("x")); }},
      {"commit", [&] { Compose({}, QStringLiteral("好")); }},
  };
  int expected = 0;
  for (const auto& [name, change] : changers) {
    change();
    EXPECT_EQ(changes.count(), ++expected) << name;
  }
}

// The right-click menu offers what fits the moment, in the toolkit's words.
TEST_F(MemoTest, ContextMenu) {
  memo_->setPlainText(QStringLiteral("一二三"));
  QApplication::clipboard()->setText(QStringLiteral("四"));
  memo_->Select(0, 1);
  struct Entry {
    QString caption;
    bool enabled;
  };
  const auto entries = [&] {
    std::unique_ptr<QMenu> menu(memo_->createStandardContextMenu());
    std::vector<Entry> found;
    for (QAction* action : menu->actions()) {
      if (!action->isSeparator())
        found.push_back({action->text().section(QLatin1Char('\t'), 0, 0), action->isEnabled()});
    }
    return found;
  };
  const std::vector<Entry> editable = entries();
  const std::vector<QString> captions{QStringLiteral("&Undo"),     QStringLiteral("&Redo"),
                                      QStringLiteral("Cu&t"),      QStringLiteral("&Copy"),
                                      QStringLiteral("&Paste"),    QStringLiteral("Delete"),
                                      QStringLiteral("Select All")};
  const std::vector<bool> enabledWhenEditable{false, false, true, true, true, true, true};
  const std::vector<bool> enabledWhenReadOnly{false, false, false, true, false, false, true};
  ASSERT_EQ(editable.size(), captions.size());
  for (std::size_t index = 0; index < captions.size(); ++index) {
    EXPECT_EQ(editable[index].caption, captions[index]);
    EXPECT_EQ(editable[index].enabled, enabledWhenEditable[index]) << index;
  }
  memo_->setReadOnly(true);
  const std::vector<Entry> readOnly = entries();
  for (std::size_t index = 0; index < captions.size(); ++index) {
    EXPECT_EQ(readOnly[index].enabled, enabledWhenReadOnly[index]) << index;
  }
  memo_->setReadOnly(false);

  std::unique_ptr<QMenu> menu(memo_->createStandardContextMenu());
  for (QAction* action : menu->actions()) {
    if (action->text().startsWith(QStringLiteral("&Paste"))) action->trigger();
  }
  EXPECT_EQ(memo_->toPlainText(), QStringLiteral("四二三"));
  EXPECT_EQ(MemoText(*memo_), QStringLiteral("四二三"));
}

}  // namespace
}  // namespace yanzhou::ui::testing
