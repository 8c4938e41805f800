#pragma once

#include <functional>
#include <future>

#include "workeroperations/run_outcome.h"

namespace yanzhou {

// Runs `body` on a thread of its own that frees itself when the body ends. Nobody has to wait
// for it; the future says how it ended to whoever wants to know. Whatever the body holds is
// released before the future becomes ready.
std::shared_future<RunOutcome> StartDetachedWorker(std::function<RunOutcome()> body);

// How many workers have started and not yet ended.
int RunningWorkerCount();

}  // namespace yanzhou
