/*
 * Sends numbered pings from a background thread and stamps the replies into a shared list, which
 * callers read to get the longest wait. `Run` does both the sending and the receiving in one loop,
 * so the X connection stays within that thread. `mutex_` guards the list alone and is not held
 * during X calls.
 */
#include "window_ping.h"

#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace yanzhou::ui {
namespace {

constexpr auto kInterval = std::chrono::milliseconds(20);

struct DisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayHandle = std::unique_ptr<Display, DisplayCloser>;

}  // namespace

WindowPing::WindowPing(unsigned long window) : window_(window) {
  thread_ = std::jthread([this](std::stop_token stop) { Run(std::move(stop)); });
}

// Destroying the `std::jthread` requests a stop and joins. It is the last member, so it goes
// first, while the list and mutex that `Run` uses still exist.
WindowPing::~WindowPing() = default;

// The reply is the ping itself sent back to the root window for the window manager; a client
// that listens to the root's structure (Qt) or substructure (Wine) notifications sees it too. The
// ping's time stamp field carries its number.
void WindowPing::Run(std::stop_token stop) {
  const DisplayHandle display(XOpenDisplay(nullptr));
  // Without a display the thread ends quietly: `Sent` stays 0 and `LongestStallMs` returns 0.
  if (!display) return;
  Display* x = display.get();
  const Window root = DefaultRootWindow(x);
  XSelectInput(x, root, StructureNotifyMask | SubstructureNotifyMask);
  const Atom protocols = XInternAtom(x, "WM_PROTOCOLS", False);
  const Atom ping = XInternAtom(x, "_NET_WM_PING", False);

  Clock::time_point next = Clock::now();
  while (!stop.stop_requested()) {
    if (Clock::now() >= next) {
      XEvent event{};
      event.xclient.type = ClientMessage;
      event.xclient.window = window_;
      event.xclient.message_type = protocols;
      event.xclient.format = 32;
      event.xclient.data.l[0] = static_cast<long>(ping);
      {
        // The entry is stored before the event goes out, so a quick reply finds it. Numbers start
        // at 1: ping 1 sits at index 0.
        const std::lock_guard lock(mutex_);
        event.xclient.data.l[1] = static_cast<long>(pings_.size() + 1);
        pings_.push_back({Clock::now(), {}, false});
      }
      event.xclient.data.l[2] = static_cast<long>(window_);
      XSendEvent(x, window_, False, NoEventMask, &event);
      XFlush(x);
      // Stepping from the planned time keeps the average rate; a late loop sends one overdue ping
      // per round until it catches up.
      next += kInterval;
    }
    // Xlib may already hold events in its own queue, which `poll` on the socket cannot see, so the
    // queue is drained before waiting.
    while (XPending(x) > 0) {
      XEvent event;
      XNextEvent(x, &event);
      if (event.type != ClientMessage || event.xclient.message_type != protocols ||
          static_cast<Atom>(event.xclient.data.l[0]) != ping)
        continue;
      const long number = event.xclient.data.l[1];
      const std::lock_guard lock(mutex_);
      if (number >= 1 && static_cast<std::size_t>(number) <= pings_.size()) {
        Ping& answered = pings_[static_cast<std::size_t>(number) - 1];
        // The first reply counts; a repeated one must not lengthen the wait.
        if (!answered.hasAnswer) answered = {answered.sent, Clock::now(), true};
      }
    }
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now());
    pollfd readable{ConnectionNumber(x), POLLIN, 0};
    poll(&readable, 1, static_cast<int>(std::clamp<long>(wait.count(), 0, 20)));
  }
}

double WindowPing::LongestStallMs(Clock::time_point from, Clock::time_point to) const {
  const std::lock_guard lock(mutex_);
  const Clock::time_point now = Clock::now();
  Clock::duration longest{};
  for (const Ping& each : pings_) {
    const Clock::time_point end = each.hasAnswer ? each.answered : now;
    if (end < from || each.sent > to) continue;
    // The whole wait counts, not just its part inside the range: for 100 to 200 ms, a ping sent at
    // 90 and answered at 130 gives 40.
    longest = std::max(longest, end - each.sent);
  }
  return std::chrono::duration<double, std::milli>(longest).count();
}

std::size_t WindowPing::Sent() const {
  const std::lock_guard lock(mutex_);
  return pings_.size();
}

std::size_t WindowPing::Answered() const {
  const std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(
      std::count_if(pings_.begin(), pings_.end(), [](const Ping& each) { return each.hasAnswer; }));
}

}  // namespace yanzhou::ui
