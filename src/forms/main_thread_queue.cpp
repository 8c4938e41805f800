#include "forms/main_thread_queue.h"

#include <utility>

namespace yanzhou::forms {

MainThreadQueue::MainThreadQueue(MainThreadWaker& waker, std::function<void(int steps)> advance)
    : waker_(waker), advance_(std::move(advance)) {}

// The waker is called under the lock, so that Close can promise that it is never called
// again once Close has taken the lock.
bool MainThreadQueue::Post(std::function<void()> work) {
  const std::lock_guard guard(lock_);
  if (closed_) return false;
  entries_.push_back({std::move(work), 0});
  if (!std::exchange(workWaiting_, true)) waker_.Wake();
  return true;
}

void MainThreadQueue::Advance() {
  const std::lock_guard guard(lock_);
  if (closed_) return;
  if (!entries_.empty() && entries_.back().steps > 0) {
    ++entries_.back().steps;
  } else {
    entries_.push_back({nullptr, 1});
  }
  if (!workWaiting_ && !std::exchange(stepsWaiting_, true)) waker_.Wake();
}

void MainThreadQueue::Woken() {
  bool work = false;
  bool steps = false;
  {
    const std::lock_guard guard(lock_);
    work = workWaiting_;
    steps = stepsWaiting_;
  }
  if (work) {
    RunQueued();
  } else if (steps && !timerPending_) {
    timerPending_ = true;
    waker_.StartTimer(kAdvanceInterval);
  }
}

void MainThreadQueue::TimerDue() {
  timerPending_ = false;
  RunQueued();
}

void MainThreadQueue::Close() {
  {
    const std::lock_guard guard(lock_);
    if (closed_) return;
    closed_ = true;
  }
  RunQueued();
}

// What is taken runs outside the lock: work may wait for a box, and workers go on queueing
// meanwhile; what they queue comes with the next wake-up.
void MainThreadQueue::RunQueued() {
  std::deque<Entry> taken;
  {
    const std::lock_guard guard(lock_);
    taken.swap(entries_);
    workWaiting_ = false;
    stepsWaiting_ = false;
  }
  if (std::exchange(timerPending_, false)) waker_.StopTimer();
  for (const Entry& entry : taken) {
    if (entry.steps > 0) {
      advance_(entry.steps);
    } else {
      entry.work();
    }
  }
}

}  // namespace yanzhou::forms
