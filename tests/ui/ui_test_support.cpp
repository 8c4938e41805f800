/*
 * Drives the program's windows and the encryption engine for the window tests, on the main thread.
 * Workers need that thread to carry out their requests, so each wait here keeps running events
 * instead of blocking. The helpers for encrypting and for entering a folder act on the widgets and
 * then wait for the result. Start has to come before any helper that uses a form, and teardown
 * lets the workers end before it destroys the windows.
 */
#include "ui_test_support.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <filesystem>
#include <thread>

#include "encryption/encryption_thread.h"
#include "platform/paths.h"
#include "support/recording_operations.h"
#include "workeroperations/detached_worker.h"

namespace yanzhou::ui::testing {

// The condition is tested before the limit, so one that already holds returns true without running
// any event.
bool RunEventsUntil(const std::function<bool()>& done) {
  const QDeadlineTimer limit(30'000);
  while (!done()) {
    if (limit.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Outside a running event loop, processEvents can leave objects marked with deleteLater alive,
    // so their deletion is delivered explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::this_thread::yield();
  }
  return true;
}

bool WaitForWorkers() {
  return RunEventsUntil([] { return RunningWorkerCount() == 0; });
}

void UiTest::TearDown() {
  boxes_.HoldModelessBoxes(false);
  // Answers on every pass, because a worker released from one box may open another.
  EXPECT_TRUE(RunEventsUntil([this] {
    boxes_.AnswerAll();
    return RunningWorkerCount() == 0;
  }));
  while (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  windows_.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

std::string UiTest::Here() const {
  return platform::CurrentDirectory();
}

void UiTest::PutPicture() const {
  std::filesystem::create_directory(folder_ / "picture");
  std::filesystem::copy_file(YANZHOU_SAMPLE_PICTURE,
                             platform::JoinPath(folder_ / "picture", "hy.bmp"));
}

ProgramWindows& UiTest::Start() {
  windows_ = std::make_unique<ProgramWindows>();
  return *windows_;
}

std::string UiTest::EncryptedFolder(const std::u16string& text) {
  auto operations = std::make_shared<yanzhou::testing::RecordingOperations>(text);
  const TempDirOutcome workspace = CreateTempDir(Here());
  // Execute runs on the calling thread and hands back its outcome, so the folder is complete on
  // return. The recording operations supply the text in place of a window.
  const RunOutcome outcome =
      TMyThread::Execute({operations, std::make_shared<EncryptionLocks>(), workspace.workspace});
  EXPECT_EQ(outcome.end, RunOutcome::End::Done) << outcome.reason;
  return outcome.resultFolder;
}

void UiTest::EncryptInWindow(const QString& text) {
  Form1().Memo1->setPlainText(text);
  Form1().N6->trigger();
  ASSERT_TRUE(WaitForWorkers());
}

void UiTest::EnterFolder(const QString& folder) {
  QTreeWidget& list = *Form3().DirectoryListBox1;
  QTreeWidgetItem* target = nullptr;
  for (QTreeWidgetItemIterator item(&list); *item != nullptr; ++item) {
    if ((*item)->data(0, Qt::UserRole).toString() == folder) target = *item;
  }
  ASSERT_NE(target, nullptr) << folder.toStdString();
  // An item scrolled out of view has a rectangle outside the viewport, and clicks sent there would
  // miss it.
  list.scrollToItem(target);
  const QPoint at = list.visualItemRect(target).center();
  // What a double-click delivers: a click, then the double-click in place of a second press.
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
  QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, at);
  // The directory may change before its listing has finished, so both are awaited; a next step
  // then finds its item in the list.
  ASSERT_TRUE(RunEventsUntil([&] { return Form3().Directory() == folder && !Form3().Listing(); }));
}

}  // namespace yanzhou::ui::testing
