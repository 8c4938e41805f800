#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace yanzhou {

// Gives elements 0 .. n-1, in order, numbers from `draw` that no other element holds, and
// calls `settled` once as each element is settled. When a drawn number is held already,
// the earlier holder gets the next draw and the element just given the number keeps it,
// until every number differs. A map from number to holder spares rescanning the elements.
template <typename Draw, typename Settled>
std::vector<std::int32_t> DrawDistinctNumbers(std::size_t n, Draw&& draw, Settled&& settled) {
  std::vector<std::int32_t> numbers(n, 0);
  std::unordered_map<std::int32_t, std::size_t> holder;
  holder.reserve(n * 2);
  for (std::size_t i = 0; i < n; ++i) {
    numbers[i] = draw();
    std::size_t pending = i;  // the one element whose number is not in the map yet
    while (true) {
      const auto [clash, isNew] = holder.try_emplace(numbers[pending], pending);
      if (isNew) break;
      const std::size_t earlier = clash->second;
      clash->second = pending;
      numbers[earlier] = draw();
      pending = earlier;
    }
    settled();
  }
  return numbers;
}

}  // namespace yanzhou
