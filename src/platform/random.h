#pragma once

#include <cstdint>

namespace yanzhou::platform {

// The process's one pseudo-random generator.
// Reseeds it from the clock. The new seed also takes a draw from the current state, so two
// reseeds at the same clock reading still give different seeds.
void Randomize();

// A uniform integer from 0 to n - 1, for n >= 1, without modulo bias.
std::uint32_t RandomBelow(std::uint32_t n);

// Randomize, then RandomBelow(n), as one step.
std::uint32_t RandomizeAndDrawBelow(std::uint32_t n);

// The finest clock the platform has, in ticks of its own.
std::uint64_t HighResolutionTicks();

}  // namespace yanzhou::platform
