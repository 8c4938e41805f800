#include "forms/main_thread_operations.h"

#include <atomic>
#include <exception>
#include <future>
#include <optional>
#include <stdexcept>
#include <utility>

namespace yanzhou::forms {

// Lets a waiting worker go on, once, however often it is called.
class MainThreadOperations::Waiter {
 public:
  std::future<void> Future() { return promise_.get_future(); }
  void Release() {
    if (!released_.exchange(true)) promise_.set_value();
  }
  // The request failed on the main thread (out of memory, say): the worker gets the error.
  void Fail(std::exception_ptr error) {
    if (!released_.exchange(true)) promise_.set_exception(std::move(error));
  }
  bool Released() const { return released_; }

 private:
  std::promise<void> promise_;
  std::atomic<bool> released_{false};
};

std::shared_ptr<MainThreadOperations> MainThreadOperations::Create(WorkerControlsView& controls,
                                                                   MainThreadWaker& waker) {
  return std::make_shared<MainThreadOperations>(controls, waker);
}

MainThreadOperations::MainThreadOperations(WorkerControlsView& controls, MainThreadWaker& waker)
    : controls_(&controls), queue_(waker, [this](int steps) {
        if (controls_ != nullptr) controls_->AdvanceProgress(steps);
      }) {}

void MainThreadOperations::Release() {
  controls_ = nullptr;
  queue_.Close();
  for (const std::shared_ptr<Waiter>& waiter : std::exchange(boxWaiters_, {})) waiter->Release();
}

// Once the queue is closed the request is answered here, on the worker's thread, with no
// controls, which touches nothing of the main thread's.
// An error that a request throws on the main thread is the worker's, thrown from here: the
// main thread goes on, the worker's run ends.
void MainThreadOperations::Ask(Request request) {
  auto waiter = std::make_shared<Waiter>();
  std::future<void> done = waiter->Future();
  const auto answer = [request, waiter](WorkerControlsView* controls) {
    try {
      request(controls, waiter);
    } catch (...) {
      waiter->Fail(std::current_exception());
    }
  };
  if (!queue_.Post([this, answer] { answer(controls_); })) answer(nullptr);
  done.get();
}

void MainThreadOperations::Do(std::function<void(WorkerControlsView& controls)> action) {
  Ask([action = std::move(action)](WorkerControlsView* controls,
                                   const std::shared_ptr<Waiter>& done) {
    if (controls != nullptr) action(*controls);
    done->Release();
  });
}

// A worker whose window has gone has no text to work on: it ends here, rather than encrypt
// an empty text into a new result folder.
std::u16string MainThreadOperations::ReadSourceText() {
  std::optional<std::u16string> text;
  Do([&text](WorkerControlsView& controls) { text = controls.SourceText(); });
  if (!text) throw std::runtime_error("the main window has closed");
  return *std::move(text);
}

std::vector<std::u16string> MainThreadOperations::ReadSourceLines() {
  return SplitSourceLines(ReadSourceText());
}

void MainThreadOperations::SetSourceReadOnly(bool readOnly) {
  Do([readOnly](WorkerControlsView& controls) { controls.SetSourceReadOnly(readOnly); });
}

void MainThreadOperations::ShowDecryptedText(const std::u16string& text) {
  Do([&text](WorkerControlsView& controls) { controls.ShowDecryptedText(text); });
}

void MainThreadOperations::SetProgressMaximum(int maximum) {
  Do([maximum](WorkerControlsView& controls) { controls.SetProgressMaximum(maximum); });
}

void MainThreadOperations::SetProgressPosition(int position) {
  Do([position](WorkerControlsView& controls) { controls.SetProgressPosition(position); });
}

void MainThreadOperations::AdvanceProgress() {
  queue_.Advance();
}

void MainThreadOperations::SetStatus(const std::u16string& text) {
  Do([&text](WorkerControlsView& controls) { controls.SetStatus(text); });
}

// The worker waits until its box has been closed; other workers' requests go on meanwhile.
// A box that is still open when the window goes lets its worker go on then.
void MainThreadOperations::Message(const std::u16string& text) {
  Ask([this, &text](WorkerControlsView* controls, const std::shared_ptr<Waiter>& done) {
    if (controls == nullptr) {
      done->Release();
      return;
    }
    std::erase_if(boxWaiters_, [](const std::shared_ptr<Waiter>& box) { return box->Released(); });
    boxWaiters_.push_back(done);
    controls->OpenWorkerBox(text, [done] { done->Release(); });
  });
}

void MainThreadOperations::MessageWithNumber(const std::u16string& pattern, int number) {
  Message(FormatWithNumber(pattern, number));
}

}  // namespace yanzhou::forms
