#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace yanzhou {

// Gives elements 0 .. n-1, in order, numbers from `draw` that no other element holds, and
// calls `settled` once as each element is settled. When a drawn number is held already,
// the earlier holder gets the next draw and the element just given the number keeps it,
// until every number differs. A table from number to holder spares rescanning the elements:
// open-addressed, of element indices (16 bits where they fit), at most two thirds full, so
// that a look-up is one or two probes and the table for 20983 elements is 64 KB.
template <typename Holder, typename Draw, typename Settled>
std::vector<std::int32_t> DrawDistinctNumbersWith(std::size_t n, Draw&& draw, Settled&& settled) {
  constexpr Holder kFree = std::numeric_limits<Holder>::max();
  std::vector<std::int32_t> numbers(n, 0);
  int bits = 4;
  while ((std::size_t{1} << bits) < n + n / 2) ++bits;
  std::vector<Holder> holder(std::size_t{1} << bits, kFree);
  const std::size_t mask = holder.size() - 1;
  // The entry that holds `number`'s holder, or the free one where it would go.
  const auto entryOf = [&](std::int32_t number) -> Holder& {
    std::size_t at = (static_cast<std::uint32_t>(number) * 0x9E3779B1U) >> (32 - bits);
    while (holder[at] != kFree && numbers[holder[at]] != number) at = (at + 1) & mask;
    return holder[at];
  };
  for (std::size_t i = 0; i < n; ++i) {
    numbers[i] = draw();
    std::size_t pending = i;  // the one element whose number is not in the table yet
    while (true) {
      Holder& entry = entryOf(numbers[pending]);
      if (entry == kFree) {
        entry = static_cast<Holder>(pending);
        break;
      }
      const std::size_t earlier = entry;
      entry = static_cast<Holder>(pending);
      numbers[earlier] = draw();
      pending = earlier;
    }
    settled();
  }
  return numbers;
}

template <typename Draw, typename Settled>
std::vector<std::int32_t> DrawDistinctNumbers(std::size_t n, Draw&& draw, Settled&& settled) {
  if (n < std::numeric_limits<std::uint16_t>::max()) {
    return DrawDistinctNumbersWith<std::uint16_t>(n, draw, settled);
  }
  return DrawDistinctNumbersWith<std::uint32_t>(n, draw, settled);
}

}  // namespace yanzhou
