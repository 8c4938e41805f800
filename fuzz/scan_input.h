#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace yanzhou::fuzzing {

// One fuzz input read as a text to scan. Layout:
//   byte 0     bits 0-1: the code table, 0 to 2 a built-in one, 3 a small one made of the
//              text's first units (one-unit entries, duplicates, a two-unit entry and an empty
//              one that must never match); bit 2: the length is given instead of counted
//   bytes 1-2  the given length, little-endian, taken modulo the text's length + 8
//   then       the text, UTF-16 little-endian (an odd last byte is dropped)
inline constexpr std::size_t kScanHeaderSize = 3;

// Scans the text as the encryption does and holds every position against the literal scan;
// also checks that the result keeps its length and that the progress bar advanced once per
// recorded position. Nothing when all agrees, else what went wrong.
std::optional<std::string> CheckScanInput(std::span<const std::uint8_t> bytes);

}  // namespace yanzhou::fuzzing
