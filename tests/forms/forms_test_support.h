#pragma once

#include <chrono>
#include <thread>

#include "workeroperations/detached_worker.h"

namespace yanzhou::forms::testing {

// Waits until every worker has ended. The limit is far beyond any run and only keeps a
// broken test from hanging; false if it was reached.
[[nodiscard]] inline bool WaitForWorkers() {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (RunningWorkerCount() > 0) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace yanzhou::forms::testing
