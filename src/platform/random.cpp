#include "platform/random.h"

#include <mutex>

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

// The generator is the process's one; encryption keeps its own draws apart under its run
// lock, and the mutex keeps anything else that draws from tearing the state.
std::mutex generatorLock;
Generator generator;

}  // namespace

void Randomize() {
  const std::uint64_t ticks = HighResolutionTicks();
  const std::lock_guard lock(generatorLock);
  generator.Reseed(ticks);
}

std::uint32_t RandomBelow(std::uint32_t n) {
  // Lemire's multiply-and-reject: uniform over 0 .. n-1 without modulo bias.
  const std::lock_guard lock(generatorLock);
  const std::uint64_t range = n;
  const std::uint64_t threshold = (std::uint64_t{1} << 32) % range;
  while (true) {
    const std::uint64_t product = (generator.Next() >> 32) * range;
    if ((product & 0xFFFFFFFFULL) >= threshold) return static_cast<std::uint32_t>(product >> 32);
  }
}

}  // namespace yanzhou::platform
