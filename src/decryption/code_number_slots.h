#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "cipher/my_secret.h"

namespace yanzhou {

// From a code number back to its table index: the lowest slot of Encode.dat that holds it.
// An open-addressed table at most a third full: one or two probes a look-up, and it is
// built in a single pass over the slots.
class CodeNumberSlots {
 public:
  explicit CodeNumberSlots(const ArrInteger& slots) {
    while ((std::size_t{1} << bits_) < slots.size() * 3) ++bits_;
    entries_.resize(std::size_t{1} << bits_);
    for (std::size_t slot = 0; slot < slots.size(); ++slot) {
      Entry& entry = entries_[IndexFor(slots[slot])];
      if (entry.slot < 0) entry = {slots[slot], static_cast<std::int32_t>(slot)};  // lowest stays
    }
  }

  std::optional<int> LowestSlotOf(std::int32_t codeNumber) const {
    const Entry& entry = entries_[IndexFor(codeNumber)];
    if (entry.slot < 0) return std::nullopt;
    return entry.slot;
  }

 private:
  struct Entry {
    std::int32_t codeNumber = 0;
    std::int32_t slot = -1;  // -1: free
  };

  // Where the code number's entry is, or the free entry where it would go.
  std::size_t IndexFor(std::int32_t codeNumber) const {
    const std::uint64_t key = static_cast<std::uint32_t>(codeNumber);
    const std::size_t mask = entries_.size() - 1;
    std::size_t at = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> (64 - bits_));
    while (entries_[at].slot >= 0 && entries_[at].codeNumber != codeNumber) at = (at + 1) & mask;
    return at;
  }

  int bits_ = 4;
  std::vector<Entry> entries_;
};

}  // namespace yanzhou
