#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "cipher/my_secret.h"

namespace yanzhou {

// From a code number back to its table index: the lowest slot of Encode.dat that holds it.
// Sized to the run: the first few look-ups search the slots in order; from then on an
// open-addressed table at most a third full answers, with one or two probes a look-up,
// built in a single pass over the slots.
class CodeNumberSlots {
 public:
  // The slots must outlive this object.
  explicit CodeNumberSlots(const ArrInteger& slots) : slots_(slots) {}

  std::optional<int> LowestSlotOf(std::int32_t codeNumber) {
    if (entries_.empty()) {
      if (searches_ < kMostSearches) {
        ++searches_;
        const auto found = std::find(slots_.begin(), slots_.end(), codeNumber);
        if (found == slots_.end()) return std::nullopt;
        return static_cast<int>(found - slots_.begin());
      }
      Build();
    }
    const Entry& entry = entries_[IndexFor(codeNumber)];
    if (entry.slot < 0) return std::nullopt;
    return entry.slot;
  }

 private:
  // A search through 20983 slots costs a few microseconds; building the table, about as
  // much as this many of them.
  static constexpr int kMostSearches = 16;

  struct Entry {
    std::int32_t codeNumber = 0;
    std::int32_t slot = -1;  // -1: free
  };

  void Build() {
    while ((std::size_t{1} << bits_) < slots_.size() * 3) ++bits_;
    entries_.resize(std::size_t{1} << bits_);
    for (std::size_t slot = 0; slot < slots_.size(); ++slot) {
      Entry& entry = entries_[IndexFor(slots_[slot])];
      if (entry.slot < 0) entry = {slots_[slot], static_cast<std::int32_t>(slot)};  // lowest stays
    }
  }

  // Where the code number's entry is, or the free entry where it would go.
  std::size_t IndexFor(std::int32_t codeNumber) const {
    const std::uint64_t key = static_cast<std::uint32_t>(codeNumber);
    const std::size_t mask = entries_.size() - 1;
    std::size_t at = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> (64 - bits_));
    while (entries_[at].slot >= 0 && entries_[at].codeNumber != codeNumber) at = (at + 1) & mask;
    return at;
  }

  const ArrInteger& slots_;
  int searches_ = 0;
  int bits_ = 4;
  std::vector<Entry> entries_;
};

}  // namespace yanzhou
