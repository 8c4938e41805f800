#include "platform/random.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace yanzhou::platform {
namespace {

// SplitMix64: one 64-bit word of state, so a reseed costs next to nothing, and every seed,
// however close to the last, gives a well-mixed sequence.
class Generator {
 public:
  std::uint64_t Next() {
    state_ += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }

  void Reseed(std::uint64_t clock) { state_ = clock ^ Next(); }

 private:
  std::uint64_t state_ = 0;
};

// Held for a few nanoseconds at a time, 20983 times an encryption: a spin on one atomic
// flag costs a fraction of a mutex, and a second drawer, which is rare, yields meanwhile.
class SpinLock {
 public:
  void lock() {
    while (held_.test_and_set(std::memory_order_acquire)) std::this_thread::yield();
  }
  void unlock() { held_.clear(std::memory_order_release); }

 private:
  std::atomic_flag held_ = ATOMIC_FLAG_INIT;
};

// The generator is the process's one; encryption keeps its own draws apart under its run
// lock, and the lock keeps anything else that draws from tearing the state.
SpinLock generatorLock;
Generator generator;

// Lemire's multiply-and-reject: uniform over 0 .. n-1 without modulo bias. The caller holds
// generatorLock.
std::uint32_t DrawBelow(std::uint32_t n) {
  const std::uint64_t range = n;
  const std::uint64_t threshold = (std::uint64_t{1} << 32) % range;
  while (true) {
    const std::uint64_t product = (generator.Next() >> 32) * range;
    if ((product & 0xFFFFFFFFULL) >= threshold) return static_cast<std::uint32_t>(product >> 32);
  }
}

}  // namespace

void Randomize() {
  const std::uint64_t ticks = HighResolutionTicks();
  const std::lock_guard lock(generatorLock);
  generator.Reseed(ticks);
}

std::uint32_t RandomBelow(std::uint32_t n) {
  const std::lock_guard lock(generatorLock);
  return DrawBelow(n);
}

// Every code number is drawn so, 20983 times a run: one taking of the lock, not two.
std::uint32_t RandomizeAndDrawBelow(std::uint32_t n) {
  const std::uint64_t ticks = HighResolutionTicks();
  const std::lock_guard lock(generatorLock);
  generator.Reseed(ticks);
  return DrawBelow(n);
}

}  // namespace yanzhou::platform
