#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cipher/my_secret.h"
#include "platform/claimed_folder.h"
#include "resultfolder/records.h"

namespace yanzhou {

inline constexpr std::string_view kStrCrypteName = "StrCrypte";
inline constexpr std::string_view kResultFolderPrefix = "Result_";
inline constexpr std::string_view kDataFileName = "Data.dat";
inline constexpr std::string_view kEncodeFileName = "Encode.dat";
inline constexpr std::string_view kSelectFileName = "Select.dat";

// The most records a Data.dat the program writes holds: one for each code unit of the longest
// text an encryption takes.
inline constexpr std::uint64_t kMostDataRecords = 100000;

struct ResultFilePaths {
  std::string data;
  std::string encode;
  std::string select;
};

// The three files' bytes, for a folder whose files are sealed into one.
struct ResultFileBytes {
  std::vector<std::uint8_t> data;
  std::vector<std::uint8_t> encode;
  std::vector<std::uint8_t> select;
};

// The three file paths of a folder, built the same way whether or not it holds them.
ResultFilePaths FilePathsOf(const std::string& folder);

// The number of folders directly inside `DirectoryName`, hidden ones included; files and
// folders further down do not count. Throws IoError.
int GetDirectoryCount(const std::string& DirectoryName);

// Creates the next result folder inside `strCrypteDir` and holds it open: Result_n with n the
// number of folders there plus one, or the first number after it whose name is free.
// Creating the folder claims the name, so no result is ever written into an existing one.
// Throws IoError, FolderReplacedError when the new folder was swapped before it was opened.
platform::ClaimedFolder ClaimResultFolder(const std::string& strCrypteDir);

// The bytes of the three files.
std::vector<std::uint8_t> DataFileBytes(std::span<const TDataRecord> records);
std::vector<std::uint8_t> EncodeFileBytes(const ArrInteger& codeNumbers);
std::vector<std::uint8_t> SelectFileBytes(const TSelectRecord& record);

// Writes a new file of the given bytes into a folder just claimed. Throws IoError.
void WriteWholeFile(const platform::ClaimedFolder& folder, std::string_view name,
                    std::span<const std::uint8_t> bytes);

// Writes Encode.dat into a folder just claimed, a piece at a time, so that no copy of the
// whole file is made. Throws IoError.
void WriteEncodeFile(const platform::ClaimedFolder& folder, const ArrInteger& codeNumbers);

// Select.dat: the last whole record counts; nothing when the file holds no whole record. It is
// found by the file's size, so a file of any size costs one read. Throws IoError when the
// file cannot be opened or read.
std::optional<TSelectRecord> ReadSelectFile(const std::string& path);

// The same from the file's bytes in memory.
std::optional<TSelectRecord> SelectRecordOf(std::span<const std::uint8_t> bytes);

// The code numbers of Encode.dat's slots that have a record, the first record's in slot 0:
// at most 20983 of them, since records past the last slot are not read. Every later slot
// holds 0. Throws IoError.
ArrInteger ReadEncodeFile(const std::string& path);
// The same from the file's bytes in memory.
ArrInteger CodeNumbersOf(std::span<const std::uint8_t> bytes);

}  // namespace yanzhou
