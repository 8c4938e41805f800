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
// open-addressed table of slot numbers answers, with one or two probes a look-up. The table
// is built in a single pass over the slots up to the last one that holds a number, since
// all slots after it hold 0: a short Encode.dat gives a small table.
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
    const Slot slot = entries_[IndexFor(codeNumber)];
    if (slot == kFree) return std::nullopt;
    return slot;
  }

 private:
  // A search through 20983 slots costs a few microseconds; building the table, a few
  // times as much.
  static constexpr int kMostSearches = 4;

  using Slot = std::int16_t;
  static constexpr Slot kFree = -1;
  static_assert(kCodeTableSize <= 0x7FFF, "a slot number fits into 15 bits");

  void Build() {
    // Slots past the last one that holds a number all hold 0; the first of them stands for
    // all. Every slot up to there may hold a number of its own, hence the table's size.
    std::size_t used = slots_.size();
    while (used > 0 && slots_[used - 1] == 0) --used;
    const std::size_t kept = std::min(used + 1, slots_.size());
    while ((std::size_t{1} << bits_) < kept + kept / 2) ++bits_;
    entries_.assign(std::size_t{1} << bits_, kFree);
    for (std::size_t slot = 0; slot < kept; ++slot) {
      Slot& entry = entries_[IndexFor(slots_[slot])];
      if (entry == kFree) entry = static_cast<Slot>(slot);  // the lowest stays
    }
  }

  // Where the code number's slot is, or the free entry where it would go.
  std::size_t IndexFor(std::int32_t codeNumber) const {
    const std::size_t mask = entries_.size() - 1;
    std::size_t at = (static_cast<std::uint32_t>(codeNumber) * 0x9E3779B1U) >> (32 - bits_);
    while (entries_[at] != kFree && slots_[static_cast<std::size_t>(entries_[at])] != codeNumber) {
      at = (at + 1) & mask;
    }
    return at;
  }

  const ArrInteger& slots_;
  int searches_ = 0;
  int bits_ = 4;
  std::vector<Slot> entries_;
};

}  // namespace yanzhou
