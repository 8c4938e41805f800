#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "scratch_folder.h"

namespace yanzhou::fuzzing {

// One fuzz input read as a result folder. Layout:
//   byte 0     flags: bits 3-5 pick the code page from kFolderCodePages; when bit 7 is set,
//              bits 0, 1 and 2 leave out Select.dat, Encode.dat and Data.dat
//   bytes 1-4  the size of Select.dat, little-endian, cut to what follows
//   bytes 5-8  the size of Encode.dat, little-endian, cut to what follows
//   then       Select.dat, Encode.dat, and everything left is Data.dat
// An input shorter than the header reads as if the missing header bytes were 0.
struct FolderInput {
  int codePage = 936;
  bool selectMissing = false;
  bool encodeMissing = false;
  bool dataMissing = false;
  // The files' bytes, within the input.
  std::string_view select;
  std::string_view encode;
  std::string_view data;
};

inline constexpr std::size_t kFolderHeaderSize = 9;
inline constexpr std::array<int, 8> kFolderCodePages = {936, 1252, 932, 950, 949, 1258, 874, 1251};

FolderInput SplitFolderInput(std::span<const std::uint8_t> bytes);

// Writes the input's files into `folder` (each file the input leaves out is removed), runs the
// decryption worker on them on the calling thread, and holds everything it showed against the plain
// record-by-record reading. Nothing when all agrees, else what went wrong. Pins the code page for
// the run and unpins it afterwards.
std::optional<std::string> CheckFolderInput(std::span<const std::uint8_t> bytes,
                                            ScratchFolder& folder);

}  // namespace yanzhou::fuzzing
