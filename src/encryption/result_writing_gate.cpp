/*
 * Entry and closing share one mutex, so a run is either counted before the close or turned away.
 */
#include "encryption/result_writing_gate.h"

namespace yanzhou {

std::optional<ResultWritingGate::Pass> ResultWritingGate::Enter() {
  const std::lock_guard guard(lock_);
  if (closed_) return std::nullopt;
  ++writing_;
  return std::optional<Pass>(std::in_place, *this);
}

void ResultWritingGate::CloseAndWait() {
  std::unique_lock guard(lock_);
  // Set before the wait, which releases the lock: from here writing_ can only fall.
  closed_ = true;
  idle_.wait(guard, [this] { return writing_ == 0; });
}

void ResultWritingGate::Leave() {
  {
    const std::lock_guard guard(lock_);
    --writing_;
  }
  idle_.notify_all();
}

}  // namespace yanzhou
