// The text box the main window's memos are made of, driven as a user drives it: keys, the
// clipboard, an input method, the mouse's context menu, on a real widget. What the keys do to
// the text is the memo editor's, tested in tests/forms; here they have to reach it.
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <vector>

#include "memo_test_support.h"
#include "ui/qt/memo.h"
#include "ui/qt/qt_strings.h"

namespace yanzhou::ui::testing {
namespace {

// One row of the key table: `steps` runs on a memo freshly set to `start`, and the last three
// fields are what it must hold afterwards. The steps get the fixture as an argument, so a row has
// to capture nothing but the modifiers.
struct KeyCase {
  const char* name;
  QString start;  // the caret at its start
  std::function<void(MemoTest&)> steps;
  QString text;
  // Counted in UTF-16 units from the start of the text, a line break being one: after "ab\nc\n"
  // the end is 5.
  qsizetype caret;
  QString selected;
};

// Real key presses, through the shortcut override and the key events, reach the key table and
// the editor; the clipboard keys reach the clipboard.
TEST_F(MemoTest, KeysReachTheEditor) {
  const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
  const Qt::KeyboardModifiers control = Qt::ControlModifier;
  const std::vector<KeyCase> cases{
      {"typing, Enter and the keypad's Enter",
       {},
       [](MemoTest& t) {
         t.Keys(QStringLiteral("ab"));
         t.Key(Qt::Key_Return);
         t.Keys(QStringLiteral("c"));
         t.Key(Qt::Key_Enter, Qt::KeypadModifier);
       },
       QStringLiteral("ab\nc\n"),
       5,
       {}},
      {"backspace and delete",
       QStringLiteral("abcd"),
       [](MemoTest& t) {
         // Backspace at the end takes "d", Delete at the start takes "a", so "bc" is left with the
         // caret at 0.
         t.Key(Qt::Key_End);
         t.Key(Qt::Key_Backspace);
         t.Key(Qt::Key_Home);
         t.Key(Qt::Key_Delete);
       },
       QStringLiteral("bc"),
       0,
       {}},
      {"the keypad's arrows", QStringLiteral("abcd"),
       [](MemoTest& t) {
         // The plain arrow moves the caret to 1 without selecting; the one with Shift goes on to 2
         // and selects what it passes, "b".
         t.Key(Qt::Key_Right, Qt::KeypadModifier);
         t.Key(Qt::Key_Right, Qt::KeypadModifier | Qt::ShiftModifier);
       },
       QStringLiteral("abcd"), 2, QStringLiteral("b")},
      {"undo of a backspace, then typing",
       {},
       [=](MemoTest& t) {
         // Undo brings back the "d" alone, with the caret after it at 11, so the X lands at 12.
         // Had it taken the typing back too, only "X" would be left.
         t.Keys(QStringLiteral("hello world"));
         t.Key(Qt::Key_Backspace);
         t.Key(Qt::Key_Z, control);
         t.Keys(QStringLiteral("X"));
       },
       QStringLiteral("hello worldX"),
       12,
       {}},
      {"undo of backspaces in one step",
       QStringLiteral("hello world"),
       [=](MemoTest& t) {
         t.Key(Qt::Key_End);
         // The three presses take "rld"; a single undo has to return all of it and put the caret
         // back at 11.
         for (int times = 0; times < 3; ++times) t.Key(Qt::Key_Backspace);
         t.Key(Qt::Key_Z, control);
       },
       QStringLiteral("hello world"),
       11,
       {}},
      {"redo on Ctrl+Y and on Ctrl+Shift+Z",
       {},
       [=](MemoTest& t) {
         // Two undos need two redos to get back to "ab\n". If either redo key failed to arrive,
         // the line break at least would be missing.
         t.Keys(QStringLiteral("ab"));
         t.Key(Qt::Key_Return);
         t.Key(Qt::Key_Z, control);
         t.Key(Qt::Key_Z, control);
         t.Key(Qt::Key_Y, control);
         t.Key(Qt::Key_Z, control | shift);
       },
       QStringLiteral("ab\n"),
       3,
       {}},
      {"up on the first line stays",
       QStringLiteral("abcdef\nxyz"),
       [=](MemoTest& t) {
         // The caret is at 2 when Up is pressed and has to stay there, not jump to 0.
         t.Key(Qt::Key_Right);
         t.Key(Qt::Key_Right);
         t.Key(Qt::Key_Up);
       },
       QStringLiteral("abcdef\nxyz"),
       2,
       {}},
      {"down on the last line stays",
       QStringLiteral("abcdef\nxyz"),
       [=](MemoTest& t) {
         // The text is 10 units long: Ctrl+End goes to 10, Left to 9, and Down has no line to go
         // to.
         t.Key(Qt::Key_End, control);
         t.Key(Qt::Key_Left);
         t.Key(Qt::Key_Down);
       },
       QStringLiteral("abcdef\nxyz"),
       9,
       {}},
      {"with Shift, up on the first line selects to the start as in a Qt box",
       QStringLiteral("abcdef\nxyz"),
       [=](MemoTest& t) {
         // The selection is anchored at 2 and the caret ends at 0, so the selected text is "ab"
         // although it was made backwards.
         t.Key(Qt::Key_Right);
         t.Key(Qt::Key_Right);
         t.Key(Qt::Key_Up, shift);
       },
       QStringLiteral("abcdef\nxyz"), 0, QStringLiteral("ab")},
      {"word keys", QStringLiteral("one two three"),
       [=](MemoTest& t) {
         // Ctrl+Right goes to 4, the start of "two"; Ctrl+Delete takes "two " with its space. From
         // the end at 9, Ctrl+Shift+Left selects back to 4.
         t.Key(Qt::Key_Right, control);
         t.Key(Qt::Key_Delete, control);
         t.Key(Qt::Key_End, control);
         t.Key(Qt::Key_Left, control | shift);
       },
       QStringLiteral("one three"), 4, QStringLiteral("three")},
      {"Shift+Delete cuts, Shift+Insert pastes, Ctrl+Insert copies",
       QStringLiteral("abc"),
       [=](MemoTest& t) {
         // The cut takes "a" and leaves "bc"; pasted at the end it makes "bca". Two Shift+Lefts
         // select "ca", which is copied, and Home drops the selection so that the last paste
         // inserts: "ca" before "bca", the caret at 2.
         t.Key(Qt::Key_Right, shift);
         t.Key(Qt::Key_Delete, shift);
         t.Key(Qt::Key_End);
         t.Key(Qt::Key_Insert, shift);
         t.Key(Qt::Key_Left, shift);
         t.Key(Qt::Key_Left, shift);
         t.Key(Qt::Key_Insert, control);
         t.Key(Qt::Key_Home);
         t.Key(Qt::Key_V, control);
       },
       QStringLiteral("cabca"),
       2,
       {}},
  };
  for (const KeyCase& each : cases) {
    // The rows share one memo, so setting the text also has to return the caret to 0 and drop the
    // selection the row before left.
    memo_->setPlainText(each.start);
    each.steps(*this);
    EXPECT_EQ(memo_->toPlainText(), each.text) << each.name;
    EXPECT_EQ(memo_->CaretPosition(), each.caret) << each.name;
    EXPECT_EQ(memo_->SelectedText(), each.selected) << each.name;
  }
}

// The page keys move the caret and the view together.
TEST_F(MemoTest, PageKeysScrollTheView) {
  QString lines;
  for (int line = 0; line < 100; ++line) lines += QStringLiteral("line %1\n").arg(line);
  memo_->setPlainText(lines);
  const QRect start = memo_->cursorRect();
  Key(Qt::Key_PageDown);
  EXPECT_GT(memo_->verticalScrollBar()->value(), 0);
  // The rectangle is in the viewport's coordinates: it is unchanged only if the view scrolled
  // exactly as far as the caret moved.
  EXPECT_EQ(memo_->cursorRect(), start);
  Key(Qt::Key_PageUp);
  EXPECT_EQ(memo_->verticalScrollBar()->value(), 0);
  EXPECT_EQ(memo_->CaretPosition(), 0);
}

// Whichever way a selection is made, Ctrl+C puts just that text on the clipboard and leaves the
// memo's text alone.
TEST_F(MemoTest, SelectionAndCopy) {
  memo_->setPlainText(QStringLiteral("第一行\n第二行"));
  // The cases run one after another on the same text, and each sets its own start, so the
  // selection left by the one before does not matter. The text is three characters, a break at 3,
  // then three more: Select(4, 6) takes the first two of the second line.
  const std::vector<std::pair<std::function<void()>, QString>> cases{
      {[&] { Key(Qt::Key_A, Qt::ControlModifier); }, QStringLiteral("第一行\n第二行")},
      {[&] {
         Key(Qt::Key_Home, Qt::ControlModifier);
         Key(Qt::Key_End, Qt::ShiftModifier);
       },
       QStringLiteral("第一行")},
      {[&] {
         Key(Qt::Key_Home, Qt::ControlModifier);
         // From the start of the first line, Down arrives at the start of the second, so the break
         // between them is selected too.
         Key(Qt::Key_Down, Qt::ShiftModifier);
       },
       QStringLiteral("第一行\n")},
      {[&] { memo_->Select(4, 6); }, QStringLiteral("第二")},
  };
  for (std::size_t index = 0; index < cases.size(); ++index) {
    // Emptied first, so that a copy that did nothing cannot pass on text left from before.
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
  // Set up after the text is put in, so that it counts only what the attempts cause.
  QSignalSpy changes(memo_, &Memo::textChanged);
  // Gives the paste below something to refuse.
  QApplication::clipboard()->setText(QStringLiteral("粘贴"));
  const std::vector<std::pair<const char*, std::function<void()>>> attempts{
      {"typing", [&] { Keys(QStringLiteral("x")); }},
      {"backspace", [&] { Key(Qt::Key_Backspace); }},
      {"enter", [&] { Key(Qt::Key_Return); }},
      {"paste", [&] { Key(Qt::Key_V, Qt::ControlModifier); }},
      {"cut",
       [&] {
         // With nothing selected a cut would change nothing in an editable box either, and the
         // attempt would prove nothing.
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
  // Comparing the text alone would miss an edit that was made and then taken back.
  EXPECT_EQ(changes.count(), 0);
  EXPECT_FALSE(memo_->inputMethodQuery(Qt::ImEnabled).toBool());
  Key(Qt::Key_A, Qt::ControlModifier);
  Key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("固定"));

  // Editing works again once the box is writable. End drops the selection left by Ctrl+A;
  // otherwise the commit would replace the text, not follow it.
  memo_->setReadOnly(false);
  Key(Qt::Key_End);
  Compose({}, QStringLiteral("了"));
  EXPECT_EQ(memo_->toPlainText(), QStringLiteral("固定了"));
}

// Composed text is shown, not stored, until the input method commits it.
TEST_F(MemoTest, InputMethodComposesAndCommits) {
  QSignalSpy changes(memo_, &Memo::textChanged);
  Keys(QStringLiteral("ab"));
  // How many signals the typing gave is not checked here; it is only the zero the steps count
  // from.
  const int typed = changes.count();
  struct Step {
    QString preedit;
    QString commit;
    QString text;
    // The running total since `typed`, not the step's own share.
    int changes;
  };
  // A step with only a preedit leaves both text and count alone. A commit adds its two characters
  // with one signal, and the next composing starts after them.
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
  // The range is relative to the caret: from 6, -2 and 2 mean positions 4 to 6, the last two
  // characters.
  correction.setCommitString(QStringLiteral("地球"), -2, 2);
  QApplication::sendEvent(memo_, &correction);
  EXPECT_EQ(memo_->toPlainText(), QStringLiteral("ab你好地球"));
  // One undo is enough, so the removal and the insertion have to be a single step.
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
  // The caret is at the end of the line, so the excerpt ends there and the position within it
  // equals its length. The absolute position still counts from the start of the text.
  EXPECT_EQ(memo_->inputMethodQuery(Qt::ImCursorPosition).toInt(), around.size());
  EXPECT_EQ(memo_->inputMethodQuery(Qt::ImAbsolutePosition).toInt(), 100000);
  // Input methods place their window by this rectangle, so it has to lie in the visible box even
  // 100000 characters along.
  const QRect caret = memo_->inputMethodQuery(Qt::ImCursorRectangle).toRect();
  EXPECT_TRUE(memo_->rect().contains(caret.center()));
}

// Tab is either a character or a way out of the box. The neighbours it leads to are those of the
// tab order made in SetUp.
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
    // The rows that leave the box end with the focus on a neighbour, so it is taken back each
    // time.
    memo_->setFocus();
    QTest::keyClick(memo_, Qt::Key_Tab, tab.modifiers);
    EXPECT_EQ(QApplication::focusWidget(), tab.focusAfter) << tab.tabChangesFocus;
    EXPECT_EQ(memo_->toPlainText(), tab.text) << tab.tabChangesFocus;
  }
}

// Every change of the text is signalled, however it was made.
TEST_F(MemoTest, SignalsEveryChange) {
  QSignalSpy changes(memo_, &Memo::textChanged);
  // The order matters: backspace needs the typed "a", and undo needs the pasted break.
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
    // Exactly one signal for each way: a missing or a doubled one shows here.
    EXPECT_EQ(changes.count(), ++expected) << name;
  }
}

// The right-click menu offers what fits the moment, in the toolkit's words.
TEST_F(MemoTest, ContextMenu) {
  memo_->setPlainText(QStringLiteral("一二三"));
  QApplication::clipboard()->setText(QStringLiteral("四"));
  // A selection and a filled clipboard give Cut, Copy, Delete and Paste something to work on.
  memo_->Select(0, 1);
  struct Entry {
    QString caption;
    bool enabled;
  };
  // Builds a new menu for each call, so the entries show the memo's state at that moment.
  // Separators are skipped to keep the indices in step with `captions`, and the shortcut after the
  // tab is cut off.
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
  // In the order of `captions`. Undo and Redo are off because setting the whole text leaves
  // nothing to take back.
  const std::vector<bool> enabledWhenEditable{false, false, true, true, true, true, true};
  // The selection still stands, so Copy stays on; besides it only Select All is left.
  const std::vector<bool> enabledWhenReadOnly{false, false, false, true, false, false, true};
  // The loop below indexes `editable` by the captions, so a shorter menu has to end the test here.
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

  // Made after the box is writable again, since triggering a disabled action does nothing. The
  // first character is still selected, so the paste replaces it.
  std::unique_ptr<QMenu> menu(memo_->createStandardContextMenu());
  for (QAction* action : menu->actions()) {
    if (action->text().startsWith(QStringLiteral("&Paste"))) action->trigger();
  }
  EXPECT_EQ(memo_->toPlainText(), QStringLiteral("四二三"));
  EXPECT_EQ(MemoText(*memo_), QStringLiteral("四二三"));
}

}  // namespace
}  // namespace yanzhou::ui::testing
