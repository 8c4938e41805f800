/*
 * Reads the monotonic clock as nanoseconds; setting the system's time does not make it jump.
 */
#include <time.h>

#include "platform/random.h"

namespace yanzhou::platform {

std::uint64_t HighResolutionTicks() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  // Widened before multiplying, so the product is 64-bit: 2 s and 5 ns give 2000000005.
  return static_cast<std::uint64_t>(now.tv_sec) * 1000000000ULL +
         static_cast<std::uint64_t>(now.tv_nsec);
}

}  // namespace yanzhou::platform
