#include "ui/qt/main_thread_queue.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <chrono>
#include <deque>
#include <mutex>
#include <system_error>

namespace yanzhou::ui {
namespace {

constexpr std::chrono::milliseconds kAdvanceInterval{16};

// A pipe whose bytes only say "look at the queue"; both ends never block.
class WakePipe {
 public:
  WakePipe() {
    int ends[2];
    if (::pipe(ends) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
    readEnd_ = ends[0];
    writeEnd_ = ends[1];
    for (const int end : ends) {
      ::fcntl(end, F_SETFL, ::fcntl(end, F_GETFL) | O_NONBLOCK);
      ::fcntl(end, F_SETFD, FD_CLOEXEC);
    }
  }
  ~WakePipe() {
    ::close(readEnd_);
    ::close(writeEnd_);
  }
  WakePipe(const WakePipe&) = delete;
  WakePipe& operator=(const WakePipe&) = delete;

  int ReadEnd() const { return readEnd_; }
  // A full pipe already holds a wake-up, so a write that would block is not needed.
  void Wake() const {
    const char byte = 1;
    const ssize_t written = ::write(writeEnd_, &byte, 1);
    static_cast<void>(written);
  }
  void Empty() const {
    char bytes[64];
    while (::read(readEnd_, bytes, sizeof bytes) > 0) {
    }
  }

 private:
  int readEnd_;
  int writeEnd_;
};

}  // namespace

struct QueueState {
  struct Entry {
    std::function<void()> work;
    int steps = 0;  // more than 0: a run of progress steps, and no work
  };

  std::mutex lock;
  std::deque<Entry> entries;
  bool workWaiting = false;   // the main thread has been woken for work
  bool stepsWaiting = false;  // the main thread has been woken for steps alone
  bool closed = false;
  std::function<void(int)> advance;  // main thread only
  WakePipe pipe;
};

// Lives on the main thread: watches the pipe and runs what the queue holds.
class QueueWaker : public QObject {
 public:
  explicit QueueWaker(std::shared_ptr<QueueState> state)
      : QObject(QCoreApplication::instance()),
        state_(std::move(state)),
        notifier_(state_->pipe.ReadEnd(), QSocketNotifier::Read, this) {
    stepsLater_.setSingleShot(true);
    stepsLater_.setInterval(kAdvanceInterval);
    connect(&stepsLater_, &QTimer::timeout, this, &QueueWaker::RunQueued);
    connect(&notifier_, &QSocketNotifier::activated, this, &QueueWaker::Woken);
  }

  void RunQueued() {
    std::deque<QueueState::Entry> taken;
    {
      const std::lock_guard guard(state_->lock);
      taken.swap(state_->entries);
      state_->workWaiting = false;
      state_->stepsWaiting = false;
    }
    stepsLater_.stop();
    for (const QueueState::Entry& entry : taken) {
      if (entry.steps > 0) {
        state_->advance(entry.steps);
      } else {
        entry.work();
      }
    }
  }

 private:
  void Woken() {
    state_->pipe.Empty();
    bool work = false;
    bool steps = false;
    {
      const std::lock_guard guard(state_->lock);
      work = state_->workWaiting;
      steps = state_->stepsWaiting;
    }
    if (work) {
      RunQueued();
    } else if (steps && !stepsLater_.isActive()) {
      stepsLater_.start();
    }
  }

  std::shared_ptr<QueueState> state_;
  QSocketNotifier notifier_;
  QTimer stepsLater_;
};

MainThreadQueue::MainThreadQueue(std::function<void(int steps)> advance)
    : state_(std::make_shared<QueueState>()) {
  state_->advance = std::move(advance);
  waker_ = new QueueWaker(state_);
}

// The waker stays with the application until the queue is closed on the main thread.
MainThreadQueue::~MainThreadQueue() = default;

bool MainThreadQueue::Post(std::function<void()> work) {
  bool wake = false;
  {
    const std::lock_guard guard(state_->lock);
    if (state_->closed) return false;
    state_->entries.push_back({std::move(work), 0});
    wake = !std::exchange(state_->workWaiting, true);
  }
  if (wake) state_->pipe.Wake();
  return true;
}

void MainThreadQueue::Advance() {
  bool wake = false;
  {
    const std::lock_guard guard(state_->lock);
    if (state_->closed) return;
    if (!state_->entries.empty() && state_->entries.back().steps > 0) {
      ++state_->entries.back().steps;
    } else {
      state_->entries.push_back({nullptr, 1});
    }
    wake = !state_->workWaiting && !std::exchange(state_->stepsWaiting, true);
  }
  if (wake) state_->pipe.Wake();
}

void MainThreadQueue::Close() {
  if (waker_ == nullptr) return;
  {
    const std::lock_guard guard(state_->lock);
    state_->closed = true;
  }
  waker_->RunQueued();
  waker_->deleteLater();
  waker_ = nullptr;
}

}  // namespace yanzhou::ui
