/*
 * Carries calls from worker threads to the main window's controls, which may be touched on the
 * main thread only. A call becomes an entry in one locked queue, Drain empties that queue on the
 * main thread, and Apply runs each entry in the order it arrived. Do and Ask hold the worker until
 * its entry has been dealt with, while AdvanceProgress returns at once. Calling a waiting method
 * on the main thread would block the very event loop that has to answer it. After Release the
 * controls are null, so requests skip their widget work but still let their workers go.
 */
#include "ui/main_thread_operations.h"

#include <QCoreApplication>
#include <atomic>
#include <future>

#include "ui/memo_text.h"
#include "ui/message_box.h"

namespace yanzhou::ui {
namespace {

// Lets a waiting worker go on, once, however often it is called.
class Waiter {
 public:
  std::future<void> Future() { return promise_.get_future(); }
  void operator()() {
    // A second set_value on the same promise would throw, so only the call that turns the flag
    // from false to true sets it.
    if (!released_.exchange(true)) promise_.set_value();
  }

 private:
  std::promise<void> promise_;
  std::atomic<bool> released_{false};
};

}  // namespace

std::shared_ptr<MainThreadOperations> MainThreadOperations::Create(WorkerControls controls) {
  return std::make_shared<MainThreadOperations>(std::move(controls));
}

// Objects are to be made through Create, since Enqueue calls shared_from_this, which needs a
// shared_ptr owner.
MainThreadOperations::MainThreadOperations(WorkerControls controls)
    : controls_(std::move(controls)) {}

void MainThreadOperations::Release() {
  controls_ = {};
  // The list is emptied before the boxes are closed, so the loop runs over a copy nothing else can
  // change. A box already deleted reads as null.
  for (const QPointer<QMessageBox>& box : std::exchange(workerBoxes_, {})) {
    if (box != nullptr) box->done(QMessageBox::Ok);
  }
}

// Workers ask from their own threads; the queue is drained by the main thread's event loop.
// One posted drain serves every request that arrives until it runs.
void MainThreadOperations::Enqueue(Pending pending) {
  bool post = false;
  {
    const std::lock_guard guard(queueLock_);
    // Only neighbouring advances are merged, which keeps their order against other requests:
    // advance, advance, status, advance is queued as 2, status, 1.
    if (pending.advances > 0 && !queue_.empty() && queue_.back().advances > 0) {
      queue_.back().advances += pending.advances;
    } else {
      queue_.push_back(std::move(pending));
    }
    post = !std::exchange(drainPosted_, true);
  }
  if (post) {
    // The captured shared_ptr keeps this object alive until the posted drain has run.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [self = shared_from_this()] { self->Drain(); },
        Qt::QueuedConnection);
  }
}

void MainThreadOperations::Drain() {
  std::deque<Pending> taken;
  {
    const std::lock_guard guard(queueLock_);
    // Entries are taken under the lock but run without it, so workers can go on queueing. Clearing
    // drainPosted_ in the same step makes a request that arrives from now on post a drain of its
    // own.
    taken.swap(queue_);
    drainPosted_ = false;
  }
  for (const Pending& pending : taken) Apply(pending);
}

void MainThreadOperations::Apply(const Pending& pending) {
  if (pending.advances == 0) {
    pending.run(controls_);
  } else if (controls_.ProgressBar1 != nullptr) {
    controls_.ProgressBar1->Advance(pending.advances);
  }
}

void MainThreadOperations::Ask(Request request) {
  // Shared, because a request may keep its callback and call it again after the worker has gone on
  // and Ask has returned.
  auto waiter = std::make_shared<Waiter>();
  std::future<void> done = waiter->Future();
  Enqueue({[request = std::move(request), waiter](const WorkerControls& controls) {
             request(controls, [waiter] { (*waiter)(); });
           },
           0});
  done.wait();
}

void MainThreadOperations::Do(std::function<void(const WorkerControls&)> action) {
  Ask([action = std::move(action)](const WorkerControls& controls, const Done& done) {
    action(controls);
    done();
  });
}

std::u16string MainThreadOperations::ReadSourceText() {
  std::u16string text;
  // Capturing the local text by reference works because Do does not return before the action has
  // run.
  Do([&text](const WorkerControls& controls) {
    if (controls.Memo1 != nullptr) text = ToU16(MemoText(*controls.Memo1));
  });
  return text;
}

std::vector<std::u16string> MainThreadOperations::ReadSourceLines() {
  return SplitSourceLines(ReadSourceText());
}

void MainThreadOperations::SetSourceReadOnly(bool readOnly) {
  Do([readOnly](const WorkerControls& controls) {
    if (controls.Memo1 != nullptr) controls.Memo1->setReadOnly(readOnly);
  });
}

// The box ends up holding the text and one line break after it.
void MainThreadOperations::ShowDecryptedText(const std::u16string& text) {
  Do([shown = FromU16(text) + QLatin1Char('\n')](const WorkerControls& controls) {
    if (controls.Memo2 != nullptr) controls.Memo2->setPlainText(shown);
  });
}

void MainThreadOperations::SetProgressMaximum(int maximum) {
  Do([maximum](const WorkerControls& controls) {
    if (controls.ProgressBar1 != nullptr) controls.ProgressBar1->SetMaximum(maximum);
  });
}

void MainThreadOperations::SetProgressPosition(int position) {
  Do([position](const WorkerControls& controls) {
    if (controls.ProgressBar1 != nullptr) controls.ProgressBar1->SetPosition(position);
  });
}

void MainThreadOperations::AdvanceProgress() {
  // An entry with a count above zero has no function to run; Apply looks at the count first.
  Enqueue({nullptr, 1});
}

void MainThreadOperations::SetStatus(const std::u16string& text) {
  Do([status = FromU16(text)](const WorkerControls& controls) {
    if (controls.Label1 == nullptr) return;
    controls.Label1->setText(status);
    controls.Label1->adjustSize();
  });
}

// The worker waits until its box has been closed; other workers' requests go on meanwhile.
void MainThreadOperations::Message(const std::u16string& text) {
  Ask([this, shown = FromU16(text)](const WorkerControls& controls, const Done& done) {
    // A null Memo1 means the controls have been released. No box is shown then, and done must
    // still be called or the worker would wait for ever.
    if (controls.Memo1 == nullptr) {
      done();
      return;
    }
    workerBoxes_.emplace_back(MessageBox::Worker(shown, done));
    std::erase_if(workerBoxes_, [](const QPointer<QMessageBox>& box) { return box == nullptr; });
  });
}

void MainThreadOperations::MessageWithNumber(const std::u16string& pattern, int number) {
  Message(FormatWithNumber(pattern, number));
}

}  // namespace yanzhou::ui
