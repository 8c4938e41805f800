#pragma once

#include <cstdint>

namespace yanzhou::platform {

// Record fields are 32-bit two's complement, little-endian, whatever the host's byte order.
inline void PutInt32(std::uint8_t* at, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  at[0] = static_cast<std::uint8_t>(bits);
  at[1] = static_cast<std::uint8_t>(bits >> 8);
  at[2] = static_cast<std::uint8_t>(bits >> 16);
  at[3] = static_cast<std::uint8_t>(bits >> 24);
}

inline std::int32_t GetInt32(const std::uint8_t* at) {
  const std::uint32_t bits = std::uint32_t{at[0]} | (std::uint32_t{at[1]} << 8) |
                             (std::uint32_t{at[2]} << 16) | (std::uint32_t{at[3]} << 24);
  return static_cast<std::int32_t>(bits);
}

}  // namespace yanzhou::platform
