#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>

#include "cipher/my_secret.h"

namespace yanzhou {

// From a code number back to its table index: the lowest slot of Encode.dat that holds it.
class CodeNumberSlots {
 public:
  explicit CodeNumberSlots(const ArrInteger& slots) {
    lowest_.reserve(slots.size() * 2);
    for (std::size_t slot = 0; slot < slots.size(); ++slot) {
      lowest_.try_emplace(slots[slot], static_cast<int>(slot));  // an earlier slot stays
    }
  }

  std::optional<int> LowestSlotOf(std::int32_t codeNumber) const {
    const auto found = lowest_.find(codeNumber);
    if (found == lowest_.end()) return std::nullopt;
    return found->second;
  }

 private:
  std::unordered_map<std::int32_t, int> lowest_;
};

}  // namespace yanzhou
