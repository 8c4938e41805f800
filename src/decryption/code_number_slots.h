#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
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
  // The numbers of the slots that have a record, from slot 0; every later slot of the
  // 20983 holds 0. They must outlive this object.
  explicit CodeNumberSlots(const ArrInteger& recorded) : recorded_(recorded) {}

  std::optional<int> LowestSlotOf(std::int32_t codeNumber) {
    if (!entries_) {
      if (searches_ < kMostSearches) {
        ++searches_;
        return Search(codeNumber);
      }
      Build();
    }
    const Slot slot = entries_.get()[IndexFor(codeNumber)];
    if (slot == kFree) return std::nullopt;
    return slot;
  }

 private:
  // A search through 20983 slots costs a few microseconds; building the table, a few
  // times as much.
  static constexpr int kMostSearches = 4;

  using Slot = std::int16_t;
  static constexpr Slot kFree = -1;  // all bits set
  static_assert(kCodeTableSize <= 0x7FFF, "a slot number fits into 15 bits");

  // The first slot without a record, when there is one: it stands for all later ones.
  std::optional<std::size_t> FirstUnrecorded() const {
    if (recorded_.size() >= std::size_t{kCodeTableSize}) return std::nullopt;
    return recorded_.size();
  }

  // This and IndexFor are inlined even in instrumented builds, where they would otherwise be
  // calls with checks of their own, once for every slot of the table's build; for the same
  // reason both read through plain pointers.
  [[gnu::always_inline]] std::int32_t NumberIn(std::size_t slot) const {
    return slot < recorded_.size() ? recorded_.data()[slot] : 0;
  }

  std::optional<int> Search(std::int32_t codeNumber) const {
    const auto found = std::find(recorded_.begin(), recorded_.end(), codeNumber);
    if (found != recorded_.end()) return static_cast<int>(found - recorded_.begin());
    if (codeNumber == 0 && FirstUnrecorded()) return static_cast<int>(*FirstUnrecorded());
    return std::nullopt;
  }

  void Build() {
    // Slots past the last one that holds a number all hold 0; the first of them stands for
    // all. Every slot up to there may hold a number of its own, hence the table's size.
    std::size_t used = recorded_.size();
    while (used > 0 && recorded_[used - 1] == 0) --used;
    const std::size_t kept = std::min(used + 1, std::size_t{kCodeTableSize});
    while ((std::size_t{1} << bits_) < kept + kept / 2) ++bits_;
    const std::size_t size = std::size_t{1} << bits_;
    entries_ = std::make_unique_for_overwrite<Slot[]>(size);
    std::memset(entries_.get(), 0xFF, size * sizeof(Slot));  // every entry kFree
    // A damaged or sparse Encode.dat holds 0 in many slots: only the first of them counts.
    bool zeroEntered = false;
    for (std::size_t slot = 0; slot < kept; ++slot) {
      const std::int32_t number = NumberIn(slot);
      if (number == 0) {
        if (zeroEntered) continue;
        zeroEntered = true;
      }
      Slot& entry = entries_.get()[IndexFor(number)];
      if (entry == kFree) entry = static_cast<Slot>(slot);  // the lowest stays
    }
  }

  // Where the code number's slot is, or the free entry where it would go.
  [[gnu::always_inline]] std::size_t IndexFor(std::int32_t codeNumber) const {
    const Slot* const entries = entries_.get();
    const std::size_t mask = (std::size_t{1} << bits_) - 1;
    std::size_t at = (static_cast<std::uint32_t>(codeNumber) * 0x9E3779B1U) >> (32 - bits_);
    while (entries[at] != kFree && NumberIn(static_cast<std::size_t>(entries[at])) != codeNumber) {
      at = (at + 1) & mask;
    }
    return at;
  }

  const ArrInteger& recorded_;
  int searches_ = 0;
  int bits_ = 4;
  std::unique_ptr<Slot[]> entries_;  // 2^bits_ of them once built
};

}  // namespace yanzhou
