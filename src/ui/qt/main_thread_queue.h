#pragma once

#include <functional>
#include <memory>

namespace yanzhou::ui {

class QueueWaker;
struct QueueState;

// Hands work from worker threads to the main thread, in the order in which it was handed
// over. Workers never call into Qt: they put the work into a locked queue and wake the main
// thread through a pipe that its event loop watches. Progress steps are merged into runs; a
// run waits a little for more steps, so that a long scan repaints the bar some sixty times a
// second, but work handed over behind it takes it along at once.
class MainThreadQueue {
 public:
  // Main thread. `advance` applies a run of progress steps on the main thread.
  explicit MainThreadQueue(std::function<void(int steps)> advance);
  // Any thread.
  ~MainThreadQueue();
  MainThreadQueue(const MainThreadQueue&) = delete;
  MainThreadQueue& operator=(const MainThreadQueue&) = delete;

  // Any thread: `work` will run on the main thread. False once the queue is closed; the
  // caller then does without the main thread.
  bool Post(std::function<void()> work);
  // Any thread: one progress step. Dropped once the queue is closed.
  void Advance();

  // Main thread: runs what is queued, and takes nothing more.
  void Close();

 private:
  std::shared_ptr<QueueState> state_;
  QueueWaker* waker_;  // main thread only
};

}  // namespace yanzhou::ui
