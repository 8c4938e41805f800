#pragma once

#include <cstdint>
#include <string>

#include "platform/little_endian.h"

namespace yanzhou::testing {

// A record field as the bytes a result file holds: 32-bit little-endian.
inline std::string Le32(std::int32_t value) {
  std::string bytes(4, '\0');
  platform::PutInt32(reinterpret_cast<std::uint8_t*>(bytes.data()), value);
  return bytes;
}

inline std::int32_t Int32At(const std::string& bytes, std::size_t at) {
  return platform::GetInt32(reinterpret_cast<const std::uint8_t*>(bytes.data() + at));
}

}  // namespace yanzhou::testing
