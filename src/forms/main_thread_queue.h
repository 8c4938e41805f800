#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <mutex>

namespace yanzhou::forms {

// What a front end's event loop does for the main-thread queue. Qt posts an event; Win32
// posts a window message and sets a timer.
class MainThreadWaker {
 public:
  virtual ~MainThreadWaker() = default;

  // Any thread, also while the queue holds its lock: the main thread is to call
  // MainThreadQueue::Woken soon. Must not block and must not call into the queue itself.
  // Never called once the queue is closed.
  virtual void Wake() = 0;
  // Main thread: the main thread is to call MainThreadQueue::TimerDue once, `delay` from now.
  // Called only while no timer is pending.
  virtual void StartTimer(std::chrono::milliseconds delay) = 0;
  // Main thread: the pending timer, if any, is no longer wanted.
  virtual void StopTimer() = 0;
};

// Hands work from worker threads to the main thread, in the order in which it was handed
// over. Progress steps are merged into runs; a run waits a little for more steps, so that a
// long scan repaints the bar some sixty times a second, but work handed over behind it takes
// it along at once. Every step is applied before any work handed over after it.
class MainThreadQueue {
 public:
  // How long a run of steps alone waits for more before it is applied.
  static constexpr std::chrono::milliseconds kAdvanceInterval{16};

  // Main thread. `advance` applies a run of progress steps on the main thread. The waker must
  // stay until Close has returned.
  MainThreadQueue(MainThreadWaker& waker, std::function<void(int steps)> advance);
  MainThreadQueue(const MainThreadQueue&) = delete;
  MainThreadQueue& operator=(const MainThreadQueue&) = delete;

  // Any thread: `work` will run on the main thread. False once the queue is closed; the
  // caller then does without the main thread.
  bool Post(std::function<void()> work);
  // Any thread: one progress step. Dropped once the queue is closed.
  void Advance();

  // Main thread, when the waker's wake-up arrives: runs what is queued at once when work
  // waits; steps alone are left for the timer.
  void Woken();
  // Main thread, when the waker's timer has run out: runs what is queued.
  void TimerDue();
  // Main thread: runs what is queued, takes nothing more, and never uses the waker again.
  void Close();

 private:
  struct Entry {
    std::function<void()> work;
    int steps = 0;  // more than 0: a run of progress steps, and no work
  };

  void RunQueued();

  std::mutex lock_;
  std::deque<Entry> entries_;  // guarded by lock_
  bool workWaiting_ = false;   // guarded by lock_: woken for work
  bool stepsWaiting_ = false;  // guarded by lock_: woken for steps alone
  bool closed_ = false;        // guarded by lock_
  MainThreadWaker& waker_;
  std::function<void(int)> advance_;  // main thread only
  bool timerPending_ = false;         // main thread only
};

}  // namespace yanzhou::forms
