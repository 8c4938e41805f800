#include "workeroperations/detached_worker.h"

#include <atomic>
#include <exception>
#include <thread>

namespace yanzhou {
namespace {

std::atomic<int> runningWorkers{0};

}  // namespace

std::shared_future<RunOutcome> StartDetachedWorker(std::function<RunOutcome()> body) {
  std::promise<RunOutcome> promise;
  std::shared_future<RunOutcome> ended = promise.get_future().share();
  ++runningWorkers;
  try {
    std::thread([body = std::move(body), promise = std::move(promise)]() mutable {
      RunOutcome outcome;
      try {
        outcome = body();
      } catch (const std::exception& error) {
        // An error that escapes a worker ends it without a word to the user.
        outcome = RunOutcome::Failed(error.what());
      } catch (...) {
        outcome = RunOutcome::Failed("unknown error");
      }
      body = nullptr;
      --runningWorkers;
      promise.set_value(std::move(outcome));
    }).detach();
  } catch (...) {
    --runningWorkers;
    throw;
  }
  return ended;
}

int RunningWorkerCount() {
  return runningWorkers.load();
}

}  // namespace yanzhou
