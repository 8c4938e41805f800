#pragma once

#include <functional>

#include "forms/main_thread_queue.h"

namespace yanzhou::forms {

// Carries work from the threads that list folders to the main thread. The chooser's model and
// each listing thread share it, so that a thread that ends after the chooser has gone still
// has somewhere to hand its listing: once the channel is closed, what is handed over is
// dropped and the front end is never woken again.
class FolderListingChannel final : private MainThreadWaker {
 public:
  // `wake`: any thread, never blocks; the main thread is to call Woken soon.
  explicit FolderListingChannel(std::function<void()> wake);
  FolderListingChannel(const FolderListingChannel&) = delete;
  FolderListingChannel& operator=(const FolderListingChannel&) = delete;

  // Any thread: `work` will run on the main thread. False once the channel is closed.
  bool Post(std::function<void()> work) { return queue_.Post(std::move(work)); }
  // Main thread, when the wake-up arrives.
  void Woken() { queue_.Woken(); }
  // Main thread: runs what is queued and takes nothing more.
  void Close() { queue_.Close(); }

 private:
  void Wake() override { wake_(); }
  // Only progress steps wait for a timer, and listings hand over none.
  void StartTimer(std::chrono::milliseconds) override {}
  void StopTimer() override {}

  std::function<void()> wake_;
  MainThreadQueue queue_;
};

}  // namespace yanzhou::forms
