// Pings any top-level X window with the window manager's ping every 20 ms for a while and
// prints, for each half second, the longest reply time of the pings that waited in it. For
// programs that cannot host the ping thread themselves (the Windows program under Wine):
// usage: ping_window WINDOW-ID SECONDS
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "window_ping.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: ping_window WINDOW-ID SECONDS\n");
    return 2;
  }
  const unsigned long window = std::strtoul(argv[1], nullptr, 0);
  const int halves = std::atoi(argv[2]) * 2;
  using yanzhou::ui::WindowPing;
  WindowPing ping(window);
  const WindowPing::Clock::time_point start = WindowPing::Clock::now();
  const auto half = std::chrono::milliseconds(500);
  for (int index = 0; index < halves; ++index) {
    std::this_thread::sleep_until(start + half * (index + 1));
  }
  // Let pings of the last stretch come back before reading any of them.
  std::this_thread::sleep_for(std::chrono::seconds(2));
  for (int index = 0; index < halves; ++index) {
    std::printf("%6.1f s %8.0f ms\n", index * 0.5,
                ping.LongestStallMs(start + half * index, start + half * (index + 1)));
  }
  std::printf("pings sent %zu, answered %zu\n", ping.Sent(), ping.Answered());
  return ping.Answered() > 0 ? 0 : 1;
}
