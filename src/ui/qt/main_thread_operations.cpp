#include "ui/qt/main_thread_operations.h"

#include <atomic>
#include <future>
#include <optional>
#include <stdexcept>

#include "ui/qt/memo_text.h"
#include "ui/qt/message_box.h"

namespace yanzhou::ui {
namespace {

// Lets a waiting worker go on, once, however often it is called.
class Waiter {
 public:
  std::future<void> Future() { return promise_.get_future(); }
  void operator()() {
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

// The queue applies progress steps straight to the bar, which it may outlive.
MainThreadOperations::MainThreadOperations(WorkerControls controls)
    : controls_(std::move(controls)), queue_([bar = controls_.ProgressBar1](int steps) {
        if (bar != nullptr) bar->Advance(steps);
      }) {}

// What is still queued is answered without the controls; later requests never reach the
// main thread.
void MainThreadOperations::Release() {
  controls_ = {};
  queue_.Close();
  for (const QPointer<QMessageBox>& box : std::exchange(workerBoxes_, {})) {
    if (box != nullptr) box->done(QMessageBox::Ok);
  }
}

// Once the queue is closed the request is answered here, on the worker's thread, with no
// controls, which touches nothing of the main thread's.
void MainThreadOperations::Ask(Request request) {
  auto waiter = std::make_shared<Waiter>();
  std::future<void> done = waiter->Future();
  const Done release = [waiter] { (*waiter)(); };
  if (!queue_.Post([this, request, release] { request(controls_, release); })) {
    request(WorkerControls{}, release);
  }
  done.wait();
}

void MainThreadOperations::Do(std::function<void(const WorkerControls&)> action) {
  Ask([action = std::move(action)](const WorkerControls& controls, const Done& done) {
    action(controls);
    done();
  });
}

// A worker whose window has gone has no text to work on: it ends here, rather than encrypt
// an empty text into a new result folder.
std::u16string MainThreadOperations::ReadSourceText() {
  std::optional<std::u16string> text;
  Do([&text](const WorkerControls& controls) {
    if (controls.Memo1 != nullptr) text = ToU16(MemoText(*controls.Memo1));
  });
  if (!text) throw std::runtime_error("the main window has closed");
  return *text;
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
  queue_.Advance();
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
  MessageOver(nullptr, text);
}

void MainThreadOperations::MessageOver(const QPointer<QWidget>& startedFrom,
                                       const std::u16string& text) {
  Ask([this, startedFrom, shown = FromU16(text)](const WorkerControls& controls, const Done& done) {
    if (controls.Memo1 == nullptr) {
      done();
      return;
    }
    QWidget* owner = WorkerBoxOwner(startedFrom, controls.Memo1->window());
    workerBoxes_.emplace_back(MessageBox::Worker(shown, owner, done));
    std::erase_if(workerBoxes_, [](const QPointer<QMessageBox>& box) { return box == nullptr; });
  });
}

void MainThreadOperations::MessageWithNumber(const std::u16string& pattern, int number) {
  Message(FormatWithNumber(pattern, number));
}

}  // namespace yanzhou::ui
