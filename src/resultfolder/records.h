#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace yanzhou {

// A character in the ANSI code page, cut to its first 2 bytes.
struct ShortAnsiText {
  std::uint8_t length = 0;  // 0, 1 or 2 as written; a damaged file may say more
  std::array<std::uint8_t, 2> bytes{};

  static ShortAnsiText From(std::string_view ansi);
  // The bytes that count: never more than the record holds.
  std::string_view Bytes() const;
};

// One position of the text: a code number, or -1 and the character itself.
// On disk: CodeNumber (4 bytes), RawText's length (1), its 2 bytes, 1 byte of padding.
struct TDataRecord {
  static constexpr std::size_t kSize = 8;

  std::int32_t CodeNumber = -1;
  ShortAnsiText RawText;

  void WriteTo(std::uint8_t* at) const;
  static TDataRecord ReadFrom(const std::uint8_t* at);
};

// Which table, and how long the text was. On disk: EncodeSelect (4 bytes), longValue (4).
struct TSelectRecord {
  static constexpr std::size_t kSize = 8;

  std::int32_t EncodeSelect = 0;
  std::int32_t longValue = 0;

  void WriteTo(std::uint8_t* at) const;
  static TSelectRecord ReadFrom(const std::uint8_t* at);
};

// Encode.dat: one 4-byte code number per table index.
inline constexpr std::size_t kCodeNumberRecordSize = 4;

}  // namespace yanzhou
