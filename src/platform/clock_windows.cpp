#include <windows.h>

#include "platform/random.h"

namespace yanzhou::platform {

std::uint64_t HighResolutionTicks() {
  // The performance counter never fails on anything since Windows XP; the tick count in
  // milliseconds is the fallback the reseed was always meant to have.
  LARGE_INTEGER counter{};
  if (::QueryPerformanceCounter(&counter) != 0) return static_cast<std::uint64_t>(counter.QuadPart);
  return ::GetTickCount64();
}

}  // namespace yanzhou::platform
