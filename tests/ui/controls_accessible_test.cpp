// The windows' controls as a screen reader reads them through Qt's accessibility interfaces:
// the progress bar by name and value, the memos named by their labels, the boxes as alerts
// with their text, and the chooser's lists with their names, entries and the folder shown.
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "forms/form_texts.h"
#include "ui/qt/qt_strings.h"
#include "ui_test_support.h"

namespace yanzhou::ui::testing {
namespace {

using ControlsAccessibleTest = UiTest;

// Null for a null object or one without an interface. Qt's accessibility cache owns what comes
// back, so callers keep a plain pointer and never delete it.
QAccessibleInterface* Reader(QObject* object) {
  return QAccessible::queryAccessibleInterface(object);
}

// The children of an element that a reader reaches, by name.
QStringList ChildNames(QAccessibleInterface& element) {
  QStringList names;
  for (int index = 0; index < element.childCount(); ++index) {
    // A null child is left out, but a child without a name stays in as an empty string, so
    // comparing the whole list also counts unnamed children.
    if (QAccessibleInterface* child = element.child(index)) {
      names.append(child->text(QAccessible::Name));
    }
  }
  return names;
}

// The search starts at the active window, so it gives null while no window of the program is
// active; a caller waits for its window to become active first.
QAccessibleInterface* FocusedElement() {
  QAccessibleInterface* window = Reader(QApplication::activeWindow());
  return window != nullptr ? window->focusChild() : nullptr;
}

TEST_F(ControlsAccessibleTest, TheProgressBarReadsItsNameAndPosition) {
  Start();
  ProgressBar& bar = *Form1().ProgressBar1;
  QAccessibleInterface* reader = Reader(&bar);
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reader->role(), QAccessible::ProgressBar);
  EXPECT_EQ(reader->text(QAccessible::Name), FromU16(forms::kProgressBarName));
  // Fetched once, before the steps, so each later read must follow the bar as it changes rather
  // than repeat a value taken here.
  QAccessibleValueInterface* value = reader->valueInterface();
  ASSERT_NE(value, nullptr);
  struct Step {
    const char* name;
    std::function<void()> act;
    int position;
    int maximum;
  };
  // The steps share one bar and each starts where the last one ended, so their order matters: 7 of
  // 20983, then a maximum of 5 pulls the position down to 5, an advance at 5 of 5 stays there
  // without wrapping, and position 0 is set before the maximum grows to 11.
  const Step steps[] = {
      {"at start", [] {}, 0, 20983},
      {"position 7", [&] { bar.SetPosition(7); }, 7, 20983},
      {"maximum lowered below it", [&] { bar.SetMaximum(5); }, 5, 5},
      {"advanced at the end", [&] { bar.Advance(1); }, 5, 5},
      {"maximum 11, position 0", [&] { bar.SetPosition(0), bar.SetMaximum(11); }, 0, 11},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(value->currentValue().toInt(), step.position) << step.name;
    EXPECT_EQ(value->minimumValue().toInt(), 0) << step.name;
    EXPECT_EQ(value->maximumValue().toInt(), step.maximum) << step.name;
  }
}

TEST_F(ControlsAccessibleTest, EachMemoIsNamedAndLabelledByItsLabel) {
  Start();
  const std::pair<Memo*, QLabel*> pairs[] = {{Form1().Memo1, Form1().Label2},
                                             {Form1().Memo2, Form1().Label3}};
  for (const auto& [memo, label] : pairs) {
    QAccessibleInterface* reader = Reader(memo);
    EXPECT_EQ(reader->text(QAccessible::Name), label->text());
    const auto labels = reader->relations(QAccessible::Label);
    // Must stop the test on failure, because front() below needs an entry. A second label on the
    // same memo fails here too.
    ASSERT_EQ(labels.size(), 1) << label->text().toStdString();
    EXPECT_EQ(labels.front().first->object(), label);
  }
}

// The result box of an encryption, as it is on the screen.
TEST_F(ControlsAccessibleTest, ABoxIsAnAlertWithItsTextAndItsButtonFocused) {
  Start();
  Form1().activateWindow();
  // What a reader finds while a box is open, copied out as plain values, so that the checks after
  // the run need no box widget.
  struct Seen {
    QAccessible::Role role = QAccessible::NoRole;
    QStringList texts;
    QString focusedName;
    QString okText;
  };
  std::vector<Seen> seen;
  boxes_.WhenOpened([&](const RecordedBox& box) {
    QAccessibleInterface* reader = Reader(box.widget);
    // Inside the hook this assertion leaves only the lambda. A box that never becomes active adds
    // no entry to `seen`, and the comparison of sizes after the run then fails as well.
    ASSERT_TRUE(QTest::qWaitForWindowActive(box.widget));
    QAccessibleInterface* focused = FocusedElement();
    seen.push_back({reader->role(), ChildNames(*reader),
                    focused != nullptr ? focused->text(QAccessible::Name) : QString(),
                    box.widget->button(QMessageBox::Ok)->text()});
  });
  EncryptInWindow(QStringLiteral("你好"));
  ASSERT_FALSE(seen.empty());
  const QStringList texts = boxes_.Texts();
  // The loop pairs entry and text by index, so both lists must hold one item for each box, in the
  // order of opening.
  ASSERT_EQ(seen.size(), static_cast<size_t>(texts.size()));
  for (size_t index = 0; index < seen.size(); ++index) {
    const QString& text = texts[static_cast<qsizetype>(index)];
    const std::string what = text.toStdString();
    EXPECT_EQ(seen[index].role, QAccessible::AlertMessage) << what;
    EXPECT_TRUE(seen[index].texts.contains(text)) << what;
    EXPECT_EQ(seen[index].focusedName, seen[index].okText) << what;
    // Without this check, a box with no focused element would pass the line above if its button
    // had no text: both strings would be empty.
    EXPECT_FALSE(seen[index].okText.isEmpty()) << what;
  }
}

TEST_F(ControlsAccessibleTest, TheChooserNamesItsListsAndReadsTheirEntries) {
  // Written in the reverse of the order in which the file list is expected to read them below.
  yanzhou::testing::WriteFileBytes(folder_ / "b.txt", "x");
  yanzhou::testing::WriteFileBytes(folder_ / "a.txt", "x");
  std::filesystem::create_directory(folder_ / "sub");
  Start();
  Form1().N7->trigger();
  ASSERT_TRUE(RunEventsUntil(
      [&] { return Form3().DirectoryListBox1->topLevelItemCount() > 0 && !Form3().Listing(); }));
  TForm3& chooser = Form3();
  QAccessibleInterface* window = Reader(&chooser);
  EXPECT_EQ(window->role(), QAccessible::Dialog);
  EXPECT_EQ(window->text(QAccessible::Name), FromU16(forms::kChooserCaption));

  QAccessibleInterface* folders = Reader(chooser.DirectoryListBox1);
  EXPECT_EQ(folders->text(QAccessible::Name), FromU16(forms::kFolderListName));
  EXPECT_EQ(folders->text(QAccessible::Description), chooser.Directory());
  const QStringList folderNames = ChildNames(*folders);
  // Asks only that the name is there, since the children also include the column header and the
  // folder shown itself.
  EXPECT_TRUE(folderNames.contains(QStringLiteral("sub"))) << folderNames.join(u'|').toStdString();
  // The tree's one column is hidden from sight, not from readers: it reads as the list's name,
  // not as a number.
  QAccessibleInterface* column = nullptr;
  for (int index = 0; index < folders->childCount(); ++index) {
    if (folders->child(index)->role() == QAccessible::ColumnHeader) column = folders->child(index);
  }
  ASSERT_NE(column, nullptr);
  EXPECT_EQ(column->text(QAccessible::Name), FromU16(forms::kFolderListName));
  // The last part of the temporary folder's path, which is the text its entry in the tree is
  // expected to carry.
  const QString shown = QFileInfo(FromPath(folder_.Path())).fileName();
  for (int index = 0; index < folders->childCount(); ++index) {
    QAccessibleInterface* entry = folders->child(index);
    if (entry->text(QAccessible::Name).isEmpty()) continue;
    // Checks both directions: the entry of the folder shown must be selected, and every other
    // named entry, the column header among them, must not be. The cast turns the one-bit state
    // field into a bool for the comparison.
    EXPECT_EQ(bool(entry->state().selected), entry->text(QAccessible::Name) == shown)
        << entry->text(QAccessible::Name).toStdString();
  }

  QAccessibleInterface* files = Reader(chooser.FileListBox1);
  EXPECT_EQ(files->text(QAccessible::Name), FromU16(forms::kFileListName));
  // An exact comparison, so order and count matter: a header, an unnamed child or the folder "sub"
  // among the files would fail it.
  EXPECT_EQ(ChildNames(*files), (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt")}));

  QAccessibleInterface* drives = Reader(chooser.DriveComboBox1);
  // The name of a combo box reads as its current entry, as the tab order test below expects, so
  // the list's own name is looked for in the description.
  EXPECT_EQ(drives->text(QAccessible::Description), FromU16(forms::kDriveListName));
  QAccessibleInterface* driveList = drives->child(0);
  ASSERT_NE(driveList, nullptr);
  // Stays false when no drive is selected, so the check after the loop fails for a missing
  // selection as well as for one that differs from the text the combo box shows.
  bool currentSelected = false;
  for (int index = 0; index < driveList->childCount(); ++index) {
    QAccessibleInterface* drive = driveList->child(index);
    if (drive->state().selected) {
      currentSelected = drive->text(QAccessible::Name) == chooser.DriveComboBox1->currentText();
    }
  }
  EXPECT_TRUE(currentSelected);
}

// Tab from the folder list goes to the drives, the files and 确定, as the form orders them, and
// the reader finds each named where it has a name.
TEST_F(ControlsAccessibleTest, TheChoosersTabOrderReachesEachControlInTurn) {
  Start();
  Form1().N7->trigger();
  ASSERT_TRUE(RunEventsUntil(
      [&] { return Form3().DirectoryListBox1->topLevelItemCount() > 0 && !Form3().Listing(); }));
  TForm3& chooser = Form3();
  chooser.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&chooser));
  // The expected order below counts from the folder list, so focus must already be there before
  // the first Tab.
  ASSERT_EQ(QApplication::focusWidget(), chooser.DirectoryListBox1);
  // The last entry is the control the walk began at: four presses of Tab make a full circle, which
  // also shows that no other control lies in between.
  const std::pair<QWidget*, QString> order[] = {
      {chooser.DriveComboBox1, chooser.DriveComboBox1->currentText()},
      {chooser.FileListBox1, FromU16(forms::kFileListName)},
      {chooser.Button1, FromU16(forms::kOkCaption)},
      {chooser.DirectoryListBox1, FromU16(forms::kFolderListName)},
  };
  for (const auto& [control, name] : order) {
    // Sent to whichever widget has the focus now, so each press goes on from the control the
    // previous round reached; the wait below keeps the next press from being sent too early.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(RunEventsUntil([&] { return control->hasFocus(); })) << name.toStdString();
    QAccessibleInterface* reader = Reader(control);
    EXPECT_TRUE(reader->state().focused) << name.toStdString();
    EXPECT_EQ(reader->text(QAccessible::Name), name);
  }
}

}  // namespace
}  // namespace yanzhou::ui::testing
