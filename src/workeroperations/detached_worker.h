#pragma once

#include <functional>
#include <future>
#include <optional>
#include <string>

#include "workeroperations/run_outcome.h"

namespace yanzhou {

// Runs `body` on a thread of its own that frees itself when the body ends. Nobody has to wait
// for it; the future says how it ended to whoever wants to know. Whatever the body holds is
// released before the future becomes ready. An error that escapes the body fails the run;
// running out of memory says so in the program's words. Nothing is thrown: when no thread can
// be started, the future is ready at once with a NotStarted outcome that says why.
std::shared_future<RunOutcome> StartDetachedWorker(std::function<RunOutcome()> body) noexcept;

// Why the run could not be started, when it could not; checked right after the start.
std::optional<std::string> NotStartedReason(const std::shared_future<RunOutcome>& run);

// How many workers have started and not yet ended.
int RunningWorkerCount();

}  // namespace yanzhou
