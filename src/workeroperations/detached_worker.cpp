/*
 * Runs a function on a detached thread and reports its end through a shared future. Errors from
 * the body become a Failed outcome, and errors in starting the thread a NotStarted one, so callers
 * look at outcomes and catch nothing.
 */
#include "workeroperations/detached_worker.h"

#include <atomic>
#include <exception>
#include <new>
#include <system_error>
#include <thread>

#include "platform/text.h"

namespace yanzhou {
namespace {

std::atomic<int> runningWorkers{0};

std::string OutOfMemoryReason() {
  return platform::Utf16ToUtf8(kOutOfMemoryText);
}

// A future that is ready already. Without even the memory for that, an empty future, which
// NotStartedReason reads as out of memory.
std::shared_future<RunOutcome> Ended(RunOutcome outcome) noexcept {
  try {
    std::promise<RunOutcome> promise;
    promise.set_value(std::move(outcome));
    return promise.get_future().share();
  } catch (...) {
    return {};
  }
}

}  // namespace

std::shared_future<RunOutcome> StartDetachedWorker(std::function<RunOutcome()> body) noexcept {
  try {
    std::promise<RunOutcome> promise;
    std::shared_future<RunOutcome> ended = promise.get_future().share();
    // Counted before the thread starts, because a short body could otherwise end and lower the
    // count first.
    ++runningWorkers;
    try {
      std::thread([body = std::move(body), promise = std::move(promise)]() mutable {
        RunOutcome outcome;
        try {
          outcome = body();
        } catch (const std::bad_alloc&) {
          outcome = RunOutcome::Failed(OutOfMemoryReason());
        } catch (const std::exception& error) {
          // An error that escapes a worker ends it without a word to the user.
          outcome = RunOutcome::Failed(error.what());
        } catch (...) {
          outcome = RunOutcome::Failed("unknown error");
        }
        // The body is released and the count lowered before the promise is set, so whoever waits
        // on the future finds both done.
        body = nullptr;
        --runningWorkers;
        promise.set_value(std::move(outcome));
      }).detach();
    } catch (...) {
      // No thread came into being to lower the count, so it is taken back here; the outer handlers
      // turn the error into an outcome.
      --runningWorkers;
      throw;
    }
    return ended;
  } catch (const std::system_error& error) {
    return Ended(RunOutcome::NotStarted(error.code().message()));
  } catch (...) {
    return Ended(RunOutcome::NotStarted(OutOfMemoryReason()));
  }
}

std::optional<std::string> NotStartedReason(const std::shared_future<RunOutcome>& run) {
  if (!run.valid()) return OutOfMemoryReason();
  // A zero wait only looks: a run still going has evidently started.
  if (run.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return std::nullopt;
  const RunOutcome& outcome = run.get();
  if (outcome.end != RunOutcome::End::NotStarted) return std::nullopt;
  return outcome.reason;
}

int RunningWorkerCount() {
  return runningWorkers.load();
}

}  // namespace yanzhou
