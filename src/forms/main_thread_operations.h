#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/main_thread_queue.h"
#include "workeroperations/worker_operations.h"

namespace yanzhou::forms {

// The main window's controls that workers report on, as the front end shows them. Called on
// the main thread only.
class WorkerControlsView {
 public:
  virtual ~WorkerControlsView() = default;

  // Memo1's whole text, with CR LF between lines and after the last line only where the text
  // itself ends with a line break.
  virtual std::u16string SourceText() = 0;
  virtual void SetSourceReadOnly(bool readOnly) = 0;
  // Empties Memo2, then adds the text as one line: Memo2 holds the text and one line break.
  virtual void ShowDecryptedText(const std::u16string& text) = 0;
  // ProgressBar1, kept between 0 and its maximum as the Windows bar keeps it.
  virtual void SetProgressMaximum(int maximum) = 0;
  virtual void SetProgressPosition(int position) = 0;
  virtual void AdvanceProgress(int steps) = 0;
  // Label1's text.
  virtual void SetStatus(const std::u16string& text) = 0;
  // Opens a worker's message box and returns at once: the text and one OK button, modeless,
  // owned by the main window so that it stays above the program's windows. `closed` is to
  // run on the main thread once the box has gone, however it went (a box that goes with its
  // window counts); running it more than once does no harm.
  virtual void OpenWorkerBox(const std::u16string& text, std::function<void()> closed) = 0;
};

// Carries out workers' requests on the main thread, in the order in which they arrive. A
// worker waits for each request except AdvanceProgress; runs of advances are queued and
// applied in one step, always before whatever the worker asks next. Workers hold this object,
// so it outlives the window: once the window has let go of it (Release), requests are
// answered without touching any control, and no worker is left waiting; a worker that then
// asks for the source text ends its run.
class MainThreadOperations final : public WorkerOperations {
 public:
  // Main thread. `controls` and `waker` must stay until Release has returned.
  static std::shared_ptr<MainThreadOperations> Create(WorkerControlsView& controls,
                                                      MainThreadWaker& waker);
  MainThreadOperations(WorkerControlsView& controls, MainThreadWaker& waker);

  // Main thread, for the waker: see MainThreadQueue.
  void Woken() { queue_.Woken(); }
  void TimerDue() { queue_.TimerDue(); }

  // Main thread: the window goes. What is queued is answered without the controls, workers
  // waiting for a box go on, and later requests never reach the main thread.
  void Release();

  std::u16string ReadSourceText() override;
  std::vector<std::u16string> ReadSourceLines() override;
  void SetSourceReadOnly(bool readOnly) override;
  void ShowDecryptedText(const std::u16string& text) override;
  void SetProgressMaximum(int maximum) override;
  void SetProgressPosition(int position) override;
  void AdvanceProgress() override;
  void SetStatus(const std::u16string& text) override;
  void Message(const std::u16string& text) override;
  void MessageWithNumber(const std::u16string& pattern, int number) override;

 private:
  class Waiter;
  // Runs on the main thread with the controls (none once released), and releases the waiter
  // when the request has been carried out.
  using Request =
      std::function<void(WorkerControlsView* controls, const std::shared_ptr<Waiter>& done)>;

  // Carries out a request and waits until it is done.
  void Ask(Request request);
  // Carries out a request that needs no more than the controls, and waits for it.
  void Do(std::function<void(WorkerControlsView& controls)> action);

  WorkerControlsView* controls_;                     // main thread only
  std::vector<std::shared_ptr<Waiter>> boxWaiters_;  // main thread only: workers at a box
  MainThreadQueue queue_;
};

}  // namespace yanzhou::forms
