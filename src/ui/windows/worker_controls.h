#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "forms/main_thread_operations.h"

namespace yanzhou::ui {

// The controls of the main window that workers report on, and the window itself, which
// carries the queue's wake-ups and timer.
struct WorkerControlWindows {
  HWND mainWindow = nullptr;
  HWND Memo1 = nullptr;
  HWND Memo2 = nullptr;
  HWND ProgressBar1 = nullptr;
  HWND Label1 = nullptr;
};

// Workers' requests as Win32 carries them out: the controls they act on, the boxes they open,
// and the wake-ups and timer of the main-thread queue, which come to the main window as a
// posted message and a timer that it hands on here.
class WorkerControls final : public forms::WorkerControlsView, public forms::MainThreadWaker {
 public:
  // Main thread.
  explicit WorkerControls(WorkerControlWindows windows);
  ~WorkerControls() override;
  WorkerControls(const WorkerControls&) = delete;
  WorkerControls& operator=(const WorkerControls&) = delete;

  // What workers report through.
  const std::shared_ptr<forms::MainThreadOperations>& Operations() const { return operations_; }

  // The window goes: waiting workers go on without it; the queue wakes it no more.
  void Release();

  // Whether the main window's message was the queue's, which is then handled.
  bool OnQueueMessage(UINT message, WPARAM wParam);

  std::u16string SourceText() override;
  void SetSourceReadOnly(bool readOnly) override;
  void ShowDecryptedText(const std::u16string& text) override;
  void SetProgressMaximum(int maximum) override;
  void SetProgressPosition(int position) override;
  void AdvanceProgress(int steps) override;
  void SetStatus(const std::u16string& text) override;
  void OpenWorkerBox(const std::u16string& text, std::function<void()> closed) override;

  // Any thread.
  void Wake() override;
  void StartTimer(std::chrono::milliseconds delay) override;
  void StopTimer() override;

 private:
  WorkerControlWindows windows_;
  std::shared_ptr<forms::MainThreadOperations> operations_;
};

}  // namespace yanzhou::ui
