#pragma once

#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

#include "ui/qt/main_thread_queue.h"
#include "ui/qt/memo.h"
#include "ui/qt/progress_bar.h"
#include "workeroperations/worker_operations.h"

namespace yanzhou::ui {

// The controls of the main window that workers report on.
struct WorkerControls {
  QPointer<Memo> Memo1;
  QPointer<Memo> Memo2;
  QPointer<ProgressBar> ProgressBar1;
  QPointer<QLabel> Label1;
};

// Carries out workers' requests on the main thread, in the order in which they arrive. A
// worker waits for each request except AdvanceProgress; runs of advances are queued and
// applied in one step, always before whatever the worker asks next. Workers hold this object,
// so it outlives the window: once the window has let go of it (Release), requests are
// answered without touching any widget, and no worker is left waiting; a worker that then
// asks for the source text ends its run.
class MainThreadOperations final : public WorkerOperations {
 public:
  // Main thread.
  static std::shared_ptr<MainThreadOperations> Create(WorkerControls controls);
  explicit MainThreadOperations(WorkerControls controls);

  // Main thread: the window goes. Closes the boxes of waiting workers and lets them go on.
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
  using Done = std::function<void()>;
  // Runs on the main thread with the window's controls (none once released), and calls
  // `done` when the request has been carried out.
  using Request = std::function<void(const WorkerControls&, const Done& done)>;

  // Carries out a request that needs no more than the controls, and waits for it.
  void Do(std::function<void(const WorkerControls&)> action);
  void Ask(Request request);

  WorkerControls controls_;                         // main thread only
  std::vector<QPointer<QMessageBox>> workerBoxes_;  // main thread only
  MainThreadQueue queue_;
};

}  // namespace yanzhou::ui
