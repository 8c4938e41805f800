// Worker operations carried out on the main thread, on real widgets, from real threads.
#include <QApplication>
#include <QMessageBox>
#include <atomic>
#include <map>

#include "platform/text.h"
#include "ui/qt/qt_strings.h"
#include "ui/qt/worker_controls.h"
#include "ui_test_support.h"
#include "workeroperations/detached_worker.h"

namespace yanzhou::ui::testing {
namespace {

// Starts detached workers that call WorkerOperations while the main thread runs its event loop,
// then checks two memos, a progress bar, a label and the recorded boxes. The widgets are handed to
// controls_, which gives out operations_, the object the workers share. RunWorker() suits work
// that ends by itself; tests that hold a box open use StartWorker() and answer the box before they
// wait, or the worker would never end. WindowGoneTest takes the window or its controls away while
// a worker is still waiting.
class WorkerOperationsTest : public UiTest {
 protected:
  // Runs `work` on a worker thread of its own; the main thread goes on with its events.
  void StartWorker(std::function<void(WorkerOperations&)> work) {
    // The worker gets its own share of operations_, so the object lives as long as the worker
    // needs it, whatever becomes of the fixture.
    StartDetachedWorker([operations = operations_, work = std::move(work)] {
      work(*operations);
      return RunOutcome::Done();
    });
  }
  void RunWorker(std::function<void(WorkerOperations&)> work) {
    StartWorker(std::move(work));
    ASSERT_TRUE(WaitForWorkers());
  }

  // The order of these members matters: the window comes first as parent and owner of the four
  // widgets, controls_ takes their pointers, and operations_ comes from controls_. Destruction
  // runs the other way, so the widgets go last.
  std::unique_ptr<QWidget> window_ = std::make_unique<QWidget>();
  Memo* memo1_ = new Memo(window_.get());
  Memo* memo2_ = new Memo(window_.get());
  ProgressBar* bar_ = new ProgressBar(window_.get());
  QLabel* label_ = new QLabel(window_.get());
  WorkerControls controls_{{memo1_, memo2_, bar_, label_}};
  std::shared_ptr<forms::MainThreadOperations> operations_ = controls_.Operations();
};

struct TextCase {
  QString typed;
  std::u16string text;
  std::vector<std::u16string> lines;
};

// Line breaks typed as \n are read as \r\n. A final break ends its line without adding an empty
// one, so "\n" is one empty line while empty text has no lines. The no-break space has to arrive
// as U+00A0, where Qt's toPlainText() gives an ordinary space.
TEST_F(WorkerOperationsTest, ReadsTheSourceAsAMemoPresentsIt) {
  const std::vector<TextCase> cases{
      {QStringLiteral(""), u"", {}},
      {QStringLiteral("你好1"), u"你好1", {u"你好1"}},
      {QStringLiteral("a\nb"), u"a\r\nb", {u"a", u"b"}},
      {QStringLiteral("a\r\nb\r\n"), u"a\r\nb\r\n", {u"a", u"b"}},
      {QStringLiteral("\n"), u"\r\n", {u""}},
      {QStringLiteral("\n\nx"), u"\r\n\r\nx", {u"", u"", u"x"}},
      {QStringLiteral("no\u00A0break"), u"no\u00A0break", {u"no\u00A0break"}},
      {QString(5000, QLatin1Char('x')), std::u16string(5000, u'x'), {std::u16string(5000, u'x')}},
  };
  for (const TextCase& shape : cases) {
    memo1_->setPlainText(shape.typed);
    std::u16string text;
    std::vector<std::u16string> lines;
    RunWorker([&](WorkerOperations& operations) {
      text = operations.ReadSourceText();
      lines = operations.ReadSourceLines();
    });
    EXPECT_EQ(text, shape.text) << shape.typed.toStdString();
    EXPECT_EQ(lines, shape.lines) << shape.typed.toStdString();
  }
}

TEST_F(WorkerOperationsTest, SwitchesTheSourceReadOnly) {
  // The memo starts writable, so each of the three values is a real change.
  for (const bool readOnly : {true, false, true}) {
    RunWorker([&](WorkerOperations& operations) { operations.SetSourceReadOnly(readOnly); });
    EXPECT_EQ(memo1_->isReadOnly(), readOnly);
  }
}

TEST_F(WorkerOperationsTest, DecryptedTextReplacesTheBoxAndEndsWithOneLineBreak) {
  memo2_->setPlainText(QStringLiteral("older text"));
  RunWorker(
      [](WorkerOperations& operations) { operations.ShowDecryptedText(u"第一行\r\n第二行"); });
  EXPECT_EQ(MemoText(*memo2_), QStringLiteral("第一行\r\n第二行\r\n"));
  // Empty text also gets its line break, and nothing of the two earlier lines remains.
  RunWorker([](WorkerOperations& operations) { operations.ShowDecryptedText(u""); });
  EXPECT_EQ(MemoText(*memo2_), QStringLiteral("\r\n"));
}

TEST_F(WorkerOperationsTest, StatusAndNumberedMessage) {
  RunWorker([](WorkerOperations& operations) {
    operations.SetStatus(u"加密结果存放目录为:/tmp/x");
    // The number takes the place of %d. The hook answers the box, which lets the worker end.
    operations.MessageWithNumber(u"解密端总共有：%d字符", 3);
  });
  EXPECT_EQ(label_->text(), QStringLiteral("加密结果存放目录为:/tmp/x"));
  EXPECT_EQ(boxes_.Texts(), QStringList{QStringLiteral("解密端总共有：3字符")});
}

struct ProgressCase {
  const char* name;
  std::function<void(WorkerOperations&)> steps;
  int maximum;
  int position;
};

TEST_F(WorkerOperationsTest, ProgressBarKeepsItsPositionWithinItsRange) {
  const std::vector<ProgressCase> cases{
      {"position above maximum shows full",
       [](WorkerOperations& o) {
         o.SetProgressMaximum(10);
         o.SetProgressPosition(15);
       },
       10, 10},
      {"lower maximum pulls the position down",
       [](WorkerOperations& o) {
         o.SetProgressMaximum(10);
         o.SetProgressPosition(8);
         o.SetProgressMaximum(3);
       },
       3, 3},
      {"negative maximum stops at the minimum",
       [](WorkerOperations& o) {
         // The bar starts each case with the range 0 to 20983, so 5 is accepted at first; the
         // maximum of -4 then becomes 0 and takes the position down with it.
         o.SetProgressPosition(5);
         o.SetProgressMaximum(-4);
       },
       0, 0},
      {"advances stop at the maximum",
       [](WorkerOperations& o) {
         o.SetProgressMaximum(3);
         o.SetProgressPosition(0);
         for (int step = 0; step < 5; ++step) o.AdvanceProgress();
       },
       3, 3},
      {"a whole run of code numbers fills the bar",
       [](WorkerOperations& o) {
         o.SetProgressMaximum(20983);
         o.SetProgressPosition(0);
         for (int step = 0; step < 20983; ++step) o.AdvanceProgress();
       },
       20983, 20983},
  };
  for (const ProgressCase& shape : cases) {
    // Undoes the range and position the previous case left behind.
    bar_->setRange(0, 20983);
    bar_->setValue(0);
    RunWorker(shape.steps);
    // The worker may have ended with its queued advances still to be carried out, so the position
    // is waited for instead of read at once.
    ASSERT_TRUE(RunEventsUntil([&] { return bar_->value() == shape.position; })) << shape.name;
    EXPECT_EQ(bar_->maximum(), shape.maximum) << shape.name;
  }
}

// Advances are queued, but every one of them is on the bar before the worker's next request
// is carried out, and none that the worker has not made yet.
TEST_F(WorkerOperationsTest, AdvancesLandBeforeTheNextRequest) {
  std::map<QString, int> barWhenShown;
  // The slot runs while the decrypted text is being put in the memo, so it catches the bar exactly
  // at that request. Trimming removes the added line break and leaves the bare step number as the
  // key.
  QObject::connect(memo2_, &Memo::textChanged, memo2_,
                   [&] { barWhenShown[memo2_->toPlainText().trimmed()] = bar_->value(); });
  RunWorker([](WorkerOperations& operations) {
    operations.SetProgressMaximum(5000);
    operations.SetProgressPosition(0);
    for (int step = 1; step <= 5000; ++step) {
      operations.AdvanceProgress();
      // At step 250 the text is "250" and the bar must stand at 250: a lower value means an
      // advance came late, a higher one that it ran ahead. 5000 steps give 20 such samples.
      if (step % 250 == 0) operations.ShowDecryptedText(platform::DecimalText(step));
    }
  });
  ASSERT_EQ(barWhenShown.size(), 20U);
  for (const auto& [shown, bar] : barWhenShown) EXPECT_EQ(QString::number(bar), shown);
}

TEST_F(WorkerOperationsTest, WorkerBoxIsModelessAndHoldsUpOnlyItsWorker) {
  boxes_.HoldModelessBoxes(true);
  StartWorker([](WorkerOperations& operations) {
    operations.Message(u"请等待");
    operations.SetStatus(u"after the box");
  });
  ASSERT_TRUE(RunEventsUntil([&] { return boxes_.OpenTexts().size() == 1; }));
  const MessageBoxTestHook::Box& box = boxes_.Boxes().front();
  EXPECT_EQ(box.kind, BoxKind::Worker);
  EXPECT_EQ(box.caption, ApplicationTitle());
  EXPECT_EQ(box.text, QStringLiteral("请等待"));
  EXPECT_EQ(box.widget->icon(), QMessageBox::NoIcon);
  EXPECT_EQ(box.widget->standardButtons(), QMessageBox::Ok);
  EXPECT_EQ(box.widget->windowModality(), Qt::NonModal);
  EXPECT_EQ(box.widget->parentWidget(), window_.get());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  // SetStatus() follows Message() in the worker, so an empty label shows that the worker is still
  // held at its box.
  EXPECT_EQ(label_->text(), QString());
  EXPECT_EQ(RunningWorkerCount(), 1);

  ASSERT_TRUE(boxes_.Answer(QStringLiteral("请等待")));
  ASSERT_TRUE(WaitForWorkers());
  EXPECT_EQ(label_->text(), QStringLiteral("after the box"));
}

TEST_F(WorkerOperationsTest, TwoWorkersCanEachHaveABoxOpen) {
  boxes_.HoldModelessBoxes(true);
  for (const char16_t* text : {u"first", u"second"}) {
    StartWorker([text](WorkerOperations& operations) { operations.Message(text); });
  }
  ASSERT_TRUE(RunEventsUntil([&] { return boxes_.OpenTexts().size() == 2; }));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  // The later box is answered first, to show that a worker waits for its own box and not for those
  // opened before it.
  ASSERT_TRUE(boxes_.Answer(QStringLiteral("second")));
  ASSERT_TRUE(RunEventsUntil([] { return RunningWorkerCount() == 1; }));
  EXPECT_EQ(boxes_.OpenTexts(), QStringList{QStringLiteral("first")});
}

// Once the window has let go, or its controls are gone, requests still end, so no worker is
// left waiting: a box that was open closes, no new box opens, and a worker that reads the
// source text ends there instead of working on nothing.
class WindowGoneTest : public WorkerOperationsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(WindowGoneTest, WorkersGoOn) {
  const bool destroyWidgets = GetParam();
  boxes_.HoldModelessBoxes(true);
  memo1_->setPlainText(QStringLiteral("text"));
  bool readReturned = false;
  // The first message opens the box during which the window goes; the requests after it meet
  // controls that are released or destroyed. ReadSourceText() must not return then, so
  // readReturned stays false and the run ends as Failed.
  std::shared_future<RunOutcome> run =
      StartDetachedWorker([operations = operations_, &readReturned] {
        operations->Message(u"open when the window goes");
        operations->AdvanceProgress();
        operations->Message(u"after the window went");
        operations->ReadSourceText();
        readReturned = true;
        return RunOutcome::Done();
      });
  ASSERT_TRUE(RunEventsUntil([&] { return !boxes_.OpenTexts().empty(); }));
  if (destroyWidgets) {
    // The open box is a child of this window, so it is destroyed along with the memos, bar and
    // label.
    window_.reset();
    boxes_.AnswerAll();
  } else {
    controls_.Release();
  }
  ASSERT_TRUE(WaitForWorkers());
  EXPECT_FALSE(readReturned);
  EXPECT_EQ(run.get().end, RunOutcome::End::Failed);
  // One recorded text means that the second Message() opened no box, although the worker did get
  // past it.
  EXPECT_EQ(boxes_.Texts(), QStringList{QStringLiteral("open when the window goes")});
  EXPECT_TRUE(boxes_.OpenTexts().empty());
}

// Bool() gives false, which calls Release() and keeps the widgets, and true, which destroys them.
INSTANTIATE_TEST_SUITE_P(ReleasedOrDestroyed, WindowGoneTest, ::testing::Bool());

}  // namespace
}  // namespace yanzhou::ui::testing
