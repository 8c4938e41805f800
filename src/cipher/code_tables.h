#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace yanzhou {

inline constexpr int kCodeTableSize = 20983;
inline constexpr int kCodeTableCount = 3;

// A built-in code table: entry k is the one code unit of table index k.
using ArrOriginCode = std::array<char16_t, kCodeTableSize>;

// An object's own code table: entry k is the text of table index k. Made from a built-in
// table, it reads that constant data in place and takes a copy of its own only when an entry
// is changed, so taking a table costs nothing and every object's table is still its own.
class ArrStringCode {
 public:
  ArrStringCode() = default;
  explicit ArrStringCode(const ArrOriginCode& builtIn) : builtIn_(&builtIn) {}
  // A table of any entries, each of any length.
  explicit ArrStringCode(std::vector<std::u16string> entries) : own_(std::move(entries)) {}
  ArrStringCode(std::initializer_list<std::u16string> entries) : own_(entries) {}

  std::size_t size() const { return builtIn_ != nullptr ? builtIn_->size() : own_.size(); }
  bool empty() const { return size() == 0; }

  std::u16string_view operator[](std::size_t k) const {
    if (builtIn_ != nullptr) return {&(*builtIn_)[k], 1};
    return own_[k];
  }
  // Write access: the table becomes a copy of its own first.
  std::u16string& operator[](std::size_t k) {
    TakeOwnCopy();
    return own_[k];
  }

  // The built-in table this one still reads in place, entry k being unit k; null once it has a
  // copy of its own or when it was not made from one.
  const ArrOriginCode* BuiltIn() const { return builtIn_; }

 private:
  void TakeOwnCopy() {
    if (builtIn_ == nullptr) return;
    own_.reserve(builtIn_->size());
    for (const char16_t unit : *builtIn_) own_.emplace_back(1, unit);
    builtIn_ = nullptr;
  }

  const ArrOriginCode* builtIn_ = nullptr;
  std::vector<std::u16string> own_;
};

// The three built-in tables, numbered 0, 1 and 2: three orders of the same 20983 entries.
// Fixed for good: a result folder names its table by number.
extern const std::array<ArrOriginCode, kCodeTableCount> kBuiltInCodeTables;

}  // namespace yanzhou
