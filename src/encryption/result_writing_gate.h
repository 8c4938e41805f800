#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>
#include <utility>

namespace yanzhou {

// Whether result folders may still be started, and how many are being written. The desktop
// program closes it when its main window closes: from then on no run starts a folder, and the
// closing waits until every folder being written is whole, so that the process never ends in
// the middle of one. A pass covers file work only, never a request to the main thread, so the
// main thread may wait for it.
class ResultWritingGate {
 public:
  // One run's leave to write one result folder, held until its files are written.
  class Pass {
   public:
    explicit Pass(ResultWritingGate& gate) : gate_(&gate) {}
    Pass(Pass&& other) noexcept : gate_(std::exchange(other.gate_, nullptr)) {}
    Pass& operator=(Pass&&) = delete;
    ~Pass() {
      if (gate_ != nullptr) gate_->Leave();
    }

   private:
    ResultWritingGate* gate_;
  };

  // Empty once the gate is closed: the run must not start a result folder.
  std::optional<Pass> Enter();
  // No folder is started from now on; returns once none is being written.
  void CloseAndWait();

 private:
  void Leave();

  std::mutex lock_;
  std::condition_variable idle_;
  int writing_ = 0;      // guarded by lock_
  bool closed_ = false;  // guarded by lock_
};

}  // namespace yanzhou
