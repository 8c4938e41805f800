#pragma once

#include <QLabel>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <vector>

#include "forms/main_thread_operations.h"
#include "ui/qt/memo.h"
#include "ui/qt/progress_bar.h"

namespace yanzhou::ui {

// The controls of the main window that workers report on.
struct WorkerControlWidgets {
  QPointer<Memo> Memo1;
  QPointer<Memo> Memo2;
  QPointer<ProgressBar> ProgressBar1;
  QPointer<QLabel> Label1;
};

// Workers' requests as Qt carries them out: the controls they act on, the boxes they open,
// and the wake-ups and timer of the main-thread queue, which come through Qt's event loop.
// Releases the worker operations when it goes, or when the source box goes before it.
class WorkerControls final : public QObject,
                             public forms::WorkerControlsView,
                             public forms::MainThreadWaker {
 public:
  // Main thread.
  explicit WorkerControls(WorkerControlWidgets widgets);
  ~WorkerControls() override;
  WorkerControls(const WorkerControls&) = delete;
  WorkerControls& operator=(const WorkerControls&) = delete;

  // What workers report through.
  const std::shared_ptr<forms::MainThreadOperations>& Operations() const { return operations_; }

  // The window goes: workers waiting on the main thread go on without it, and their boxes
  // close.
  void Release();

  std::u16string SourceText() override;
  void SetSourceReadOnly(bool readOnly) override;
  void ShowDecryptedText(const std::u16string& text) override;
  void SetProgressMaximum(int maximum) override;
  void SetProgressPosition(int position) override;
  void AdvanceProgress(int steps) override;
  void SetStatus(const std::u16string& text) override;
  void OpenWorkerBox(const std::u16string& text, std::function<void()> closed) override;

  void Wake() override;
  void StartTimer(std::chrono::milliseconds delay) override;
  void StopTimer() override;

 private:
  WorkerControlWidgets widgets_;
  std::vector<QPointer<QMessageBox>> boxes_;
  QTimer stepsLater_;
  std::shared_ptr<forms::MainThreadOperations> operations_;
};

}  // namespace yanzhou::ui
