// The main-thread queue and the worker operations carried out on the main thread, with real
// worker threads and the test's own thread as the main thread, woken as an event loop would
// wake it.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <new>
#include <optional>
#include <thread>

#include "forms/main_thread_operations.h"
#include "forms/main_thread_queue.h"

namespace yanzhou::forms {
namespace {

using Clock = std::chrono::steady_clock;

// The main thread's event loop: wake-ups arrive from any thread, the timer runs on the main
// thread.
class TestLoop : public MainThreadWaker {
 public:
  void Wake() override {
    {
      const std::lock_guard guard(lock_);
      ++wakes_;
      woken_ = true;
    }
    changed_.notify_all();
  }
  void StartTimer(std::chrono::milliseconds delay) override {
    EXPECT_FALSE(timer_) << "a timer started while one was pending";
    timer_ = Clock::now() + delay;
    ++timersStarted_;
  }
  void StopTimer() override { timer_.reset(); }

  // Runs the loop for `queue`'s owner until `done` holds on the main thread; false after a
  // limit far beyond any run.
  template <typename Woken, typename Due>
  bool RunUntil(const std::function<bool()>& done, Woken woken, Due due) {
    const auto limit = Clock::now() + std::chrono::seconds(60);
    while (!done()) {
      if (Clock::now() > limit) return false;
      bool wake = false;
      {
        std::unique_lock guard(lock_);
        changed_.wait_until(guard, timer_.value_or(Clock::now() + std::chrono::milliseconds(5)),
                            [this] { return woken_; });
        wake = std::exchange(woken_, false);
      }
      if (wake) woken();
      if (timer_ && Clock::now() >= *timer_) {
        timer_.reset();
        due();
      }
    }
    return true;
  }

  int Wakes() {
    const std::lock_guard guard(lock_);
    return wakes_;
  }
  int TimersStarted() const { return timersStarted_; }
  bool TimerPending() const { return timer_.has_value(); }
  // The pending timer runs out now: true if there was one.
  bool TakeTimer() { return std::exchange(timer_, std::nullopt).has_value(); }

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  bool woken_ = false;
  int wakes_ = 0;
  std::optional<Clock::time_point> timer_;  // main thread only
  int timersStarted_ = 0;                   // main thread only
};

// The controls, main thread only: every call is noted in order, with the bar applied.
class RecordingControls : public WorkerControlsView {
 public:
  std::u16string SourceText() override {
    log.push_back("read");
    return source;
  }
  void SetSourceReadOnly(bool readOnly) override {
    log.push_back(readOnly ? "read-only" : "editable");
  }
  void ShowDecryptedText(const std::u16string& text) override {
    log.push_back("show");
    if (std::exchange(showRunsOutOfMemory, false)) throw std::bad_alloc();
    shown.push_back(text);
  }
  void SetProgressMaximum(int maximum) override {
    log.push_back("maximum");
    this->maximum = maximum;
  }
  void SetProgressPosition(int value) override {
    log.push_back("position");
    position = value;
  }
  void AdvanceProgress(int steps) override {
    log.push_back("advance");
    advances.push_back(steps);
    position += steps;
  }
  void SetStatus(const std::u16string& text) override {
    log.push_back("status");
    statuses.push_back({text, position});
  }
  void OpenWorkerBox(const std::u16string& text, std::function<void()> closed) override {
    log.push_back("box");
    boxes.push_back({text, std::move(closed)});
  }

  struct Box {
    std::u16string text;
    std::function<void()> closed;
  };
  struct Status {
    std::u16string text;
    int positionThen;
  };

  std::u16string source = u"a\r\nb";
  bool showRunsOutOfMemory = false;  // the next ShowDecryptedText, as a long text might
  std::vector<std::string> log;
  std::vector<std::u16string> shown;
  std::vector<int> advances;
  std::vector<Status> statuses;
  std::vector<Box> boxes;
  int maximum = 0;
  int position = 0;
};

class MainThreadOperationsTest : public ::testing::Test {
 protected:
  bool RunUntil(const std::function<bool()>& done) {
    return loop_.RunUntil(
        done, [this] { operations_->Woken(); }, [this] { operations_->TimerDue(); });
  }
  // Runs `work` on a thread of its own; the test's thread is the main thread meanwhile.
  void StartWorker(std::function<void(WorkerOperations&)> work) {
    workers_.emplace_back([operations = operations_, work = std::move(work), this] {
      work(*operations);
      ++finished_;
    });
  }
  bool RunUntilWorkersEnd() {
    const bool ended = RunUntil([this] { return finished_ == static_cast<int>(workers_.size()); });
    for (std::thread& worker : workers_) worker.join();
    workers_.clear();
    return ended;
  }
  void TearDown() override {
    operations_->Release();
    for (std::thread& worker : workers_) worker.join();
  }

  TestLoop loop_;
  RecordingControls controls_;
  std::shared_ptr<MainThreadOperations> operations_ =
      MainThreadOperations::Create(controls_, loop_);
  std::vector<std::thread> workers_;
  std::atomic<int> finished_{0};
};

TEST_F(MainThreadOperationsTest, EveryRequestIsCarriedOutOnTheMainThreadInOrder) {
  std::u16string text;
  std::vector<std::u16string> lines;
  StartWorker([&](WorkerOperations& operations) {
    text = operations.ReadSourceText();
    lines = operations.ReadSourceLines();
    operations.SetSourceReadOnly(false);
    operations.SetProgressMaximum(7);
    operations.SetProgressPosition(2);
    operations.ShowDecryptedText(u"解密");
    operations.SetStatus(u"状态");
  });
  ASSERT_TRUE(RunUntilWorkersEnd());
  EXPECT_EQ(text, u"a\r\nb");
  EXPECT_EQ(lines, (std::vector<std::u16string>{u"a", u"b"}));
  EXPECT_EQ(controls_.log, (std::vector<std::string>{"read", "read", "editable", "maximum",
                                                     "position", "show", "status"}));
  EXPECT_EQ(controls_.shown, std::vector<std::u16string>{u"解密"});
  EXPECT_EQ(controls_.maximum, 7);
}

// Memory that runs out on the main thread, while a request is carried out, is the worker's
// failure: thrown to it where it asked, while the main thread goes on with the next request.
TEST_F(MainThreadOperationsTest, MemoryThatRunsOutOnTheMainThreadFailsTheWorkersRequest) {
  controls_.showRunsOutOfMemory = true;
  bool thrown = false;
  StartWorker([&](WorkerOperations& operations) {
    try {
      operations.ShowDecryptedText(u"很长的文本");
    } catch (const std::bad_alloc&) {
      thrown = true;
    }
    operations.SetStatus(u"之后");
  });
  ASSERT_TRUE(RunUntilWorkersEnd());
  EXPECT_TRUE(thrown);
  EXPECT_EQ(controls_.log, (std::vector<std::string>{"show", "status"}));
  EXPECT_TRUE(controls_.shown.empty());
}

// Advances do not wait, but every one of them is on the bar before the worker's next request
// is carried out, and they arrive merged into runs.
TEST_F(MainThreadOperationsTest, AdvancesAreMergedAndLandBeforeTheNextRequest) {
  constexpr int kSteps = 20000;
  StartWorker([](WorkerOperations& operations) {
    operations.SetProgressPosition(0);
    for (int step = 1; step <= kSteps; ++step) {
      operations.AdvanceProgress();
      if (step % 1000 == 0) operations.SetStatus(u"");
    }
  });
  ASSERT_TRUE(RunUntilWorkersEnd());
  ASSERT_EQ(controls_.statuses.size(), static_cast<std::size_t>(kSteps / 1000));
  for (std::size_t index = 0; index < controls_.statuses.size(); ++index) {
    EXPECT_EQ(controls_.statuses[index].positionThen, static_cast<int>(index + 1) * 1000);
  }
  EXPECT_EQ(controls_.position, kSteps);
  EXPECT_LT(controls_.advances.size(), static_cast<std::size_t>(kSteps / 10));
}

// Steps alone wait for the timer, so a long run repaints now and then rather than per step;
// work handed over behind them takes them along at once.
TEST(MainThreadQueue, StepsAloneWaitForTheTimerWorkBehindThemDoesNot) {
  TestLoop loop;
  std::vector<std::string> done;
  MainThreadQueue queue(loop,
                        [&](int steps) { done.push_back("advance " + std::to_string(steps)); });
  for (int step = 0; step < 5; ++step) queue.Advance();
  EXPECT_EQ(loop.Wakes(), 1);
  queue.Woken();
  EXPECT_TRUE(done.empty());
  ASSERT_TRUE(loop.TakeTimer());
  queue.TimerDue();
  EXPECT_EQ(done, std::vector<std::string>{"advance 5"});

  for (int step = 0; step < 3; ++step) queue.Advance();
  queue.Woken();
  ASSERT_TRUE(loop.TimerPending());
  ASSERT_TRUE(queue.Post([&] { done.push_back("work"); }));
  queue.Post([&] { done.push_back("more work"); });
  queue.Advance();
  queue.Woken();
  EXPECT_EQ(done,
            (std::vector<std::string>{"advance 5", "advance 3", "work", "more work", "advance 1"}));
  EXPECT_FALSE(loop.TimerPending()) << "the steps went along with the work";
  EXPECT_EQ(loop.TimersStarted(), 2);
}

// A closed queue runs what it holds, takes nothing more and never wakes the main thread again.
TEST(MainThreadQueue, ClosingRunsWhatIsQueuedAndTakesNothingMore) {
  TestLoop loop;
  int steps = 0;
  std::vector<int> ran;
  MainThreadQueue queue(loop, [&](int run) { steps += run; });
  queue.Post([&] { ran.push_back(1); });
  queue.Advance();
  const int wakes = loop.Wakes();
  queue.Close();
  EXPECT_EQ(ran, std::vector<int>{1});
  EXPECT_EQ(steps, 1);
  EXPECT_FALSE(queue.Post([&] { ran.push_back(2); }));
  queue.Advance();
  queue.Close();
  EXPECT_EQ(ran, std::vector<int>{1});
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(loop.Wakes(), wakes);
}

// A worker's box holds up only that worker; the others' requests go on meanwhile.
TEST_F(MainThreadOperationsTest, BoxHoldsUpOnlyItsWorker) {
  std::atomic<bool> pastTheBox{false};
  StartWorker([&](WorkerOperations& operations) {
    operations.Message(u"请等待");
    pastTheBox = true;
  });
  ASSERT_TRUE(RunUntil([&] { return controls_.boxes.size() == 1; }));
  StartWorker([](WorkerOperations& operations) {
    operations.MessageWithNumber(u"解密端总共有：%d字符", 3);
    operations.SetStatus(u"second");
  });
  ASSERT_TRUE(RunUntil([&] { return controls_.boxes.size() == 2; }));
  EXPECT_EQ(controls_.boxes[1].text, u"解密端总共有：3字符");
  controls_.boxes[1].closed();
  ASSERT_TRUE(RunUntil([&] { return finished_ == 1; }));
  EXPECT_FALSE(pastTheBox);
  controls_.boxes[0].closed();
  controls_.boxes[0].closed();  // a box that closes twice lets its worker go once
  ASSERT_TRUE(RunUntilWorkersEnd());
  EXPECT_TRUE(pastTheBox);
}

// Once the window has let go, no worker waits: one at a box goes on, requests queued but not
// yet carried out are answered without the controls, later ones never reach the main thread,
// and a worker that asks for the source text ends its run there.
TEST_F(MainThreadOperationsTest, ReleaseLetsEveryWaitingWorkerGoOn) {
  std::atomic<int> readsReturned{0};
  std::atomic<int> readsRefused{0};
  const auto readAfter = [&](WorkerOperations& operations) {
    try {
      operations.ReadSourceText();
      ++readsReturned;
    } catch (const std::runtime_error&) {
      ++readsRefused;
    }
  };
  StartWorker([&](WorkerOperations& operations) {
    operations.Message(u"open when the window goes");
    operations.AdvanceProgress();
    operations.Message(u"after the window went");
    readAfter(operations);
  });
  ASSERT_TRUE(RunUntil([&] { return controls_.boxes.size() == 1; }));
  // Queued while the main thread is busy elsewhere, and never carried out by it.
  StartWorker([&](WorkerOperations& operations) {
    operations.SetStatus(u"queued");
    readAfter(operations);
  });
  while (loop_.Wakes() < 2) std::this_thread::yield();
  const std::size_t logged = controls_.log.size();

  operations_->Release();
  for (std::thread& worker : workers_) worker.join();
  workers_.clear();
  EXPECT_EQ(controls_.log.size(), logged) << "the controls were touched after the release";
  EXPECT_EQ(readsReturned, 0);
  EXPECT_EQ(readsRefused, 2);
}

// Many workers at once: each one's requests in its order, every advance applied, nobody left
// waiting.
TEST_F(MainThreadOperationsTest, ManyWorkersAtOnce) {
  constexpr int kWorkers = 8;
  constexpr int kRequests = 100;
  for (int worker = 0; worker < kWorkers; ++worker) {
    StartWorker([worker](WorkerOperations& operations) {
      for (int request = 0; request < kRequests; ++request) {
        operations.AdvanceProgress();
        operations.AdvanceProgress();
        operations.SetStatus(std::u16string(1, static_cast<char16_t>(u'A' + worker)) +
                             std::u16string(1, static_cast<char16_t>(request)));
      }
    });
  }
  ASSERT_TRUE(RunUntilWorkersEnd());
  EXPECT_EQ(controls_.position, kWorkers * kRequests * 2);
  std::map<char16_t, int> next;
  for (const RecordingControls::Status& status : controls_.statuses) {
    ASSERT_EQ(status.text.size(), 2U);
    EXPECT_EQ(static_cast<int>(status.text[1]), next[status.text[0]]++);
  }
  ASSERT_EQ(next.size(), static_cast<std::size_t>(kWorkers));
  for (const auto& [worker, count] : next) EXPECT_EQ(count, kRequests);
}

}  // namespace
}  // namespace yanzhou::forms
