#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace yanzhou::ui {

// Pings a top-level X window with the window manager's ping protocol (_NET_WM_PING) every
// 20 ms from a thread and an X connection of its own, and notes when each reply comes back.
// The toolkit answers a ping on its main thread, so a late reply is a main thread that was
// busy: the longest reply time over a stretch is the longest stall the user saw there.
class WindowPing {
 public:
  using Clock = std::chrono::steady_clock;

  explicit WindowPing(unsigned long window);
  ~WindowPing();
  WindowPing(const WindowPing&) = delete;
  WindowPing& operator=(const WindowPing&) = delete;

  // The longest reply time, in milliseconds, of the pings whose wait overlaps [from, to]; a
  // ping still unanswered counts as waiting until now.
  double LongestStallMs(Clock::time_point from, Clock::time_point to) const;
  // Pings sent so far, and those answered.
  std::size_t Sent() const;
  std::size_t Answered() const;

 private:
  struct Ping {
    Clock::time_point sent;
    Clock::time_point answered;
    bool hasAnswer = false;
  };

  void Run(std::stop_token stop);

  unsigned long window_;
  mutable std::mutex mutex_;
  std::vector<Ping> pings_;
  std::jthread thread_;
};

}  // namespace yanzhou::ui
