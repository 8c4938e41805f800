/*
 * Claims a numbered folder for a result, turns its records and code numbers into file bytes, and
 * reads the select record and the code numbers back. Writing goes through a claimed folder, while
 * reading takes a path or bytes already in memory. The path and memory readers follow the same
 * rules: a trailing part of a record is ignored, the last select record wins, and code numbers
 * stop at the table's size.
 */
#include "resultfolder/result_folder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <memory>

#include "platform/folders.h"
#include "platform/io_error.h"
#include "platform/little_endian.h"
#include "platform/paths.h"
#include "platform/record_file.h"

namespace yanzhou {

ResultFilePaths FilePathsOf(const std::string& folder) {
  return {platform::JoinPath(folder, kDataFileName), platform::JoinPath(folder, kEncodeFileName),
          platform::JoinPath(folder, kSelectFileName)};
}

int GetDirectoryCount(const std::string& DirectoryName) {
  return platform::CountSubfolders(DirectoryName);
}

platform::ClaimedFolder ClaimResultFolder(const std::string& strCrypteDir) {
  // The folder count is only a first guess; the claim decides. With just Result_1 and Result_3
  // present the count is 2, so Result_3 is tried, found taken, and Result_4 is claimed.
  for (long long n = GetDirectoryCount(strCrypteDir) + 1;; ++n) {
    const std::string folder =
        platform::JoinPath(strCrypteDir, std::string(kResultFolderPrefix) + std::to_string(n));
    if (std::optional<platform::ClaimedFolder> claimed = platform::ClaimedFolder::Claim(folder)) {
      return std::move(*claimed);
    }
  }
}

std::vector<std::uint8_t> DataFileBytes(std::span<const TDataRecord> records) {
  std::vector<std::uint8_t> bytes(records.size() * TDataRecord::kSize);
  for (std::size_t i = 0; i < records.size(); ++i) {
    // The buffer already has its full size, so each record is written at its own offset: record 3
    // starts at byte 24.
    records[i].WriteTo(bytes.data() + i * TDataRecord::kSize);
  }
  return bytes;
}

std::vector<std::uint8_t> EncodeFileBytes(const ArrInteger& codeNumbers) {
  std::vector<std::uint8_t> bytes(codeNumbers.size() * kCodeNumberRecordSize);
  for (std::size_t i = 0; i < codeNumbers.size(); ++i) {
    platform::PutInt32(bytes.data() + i * kCodeNumberRecordSize, codeNumbers[i]);
  }
  return bytes;
}

std::vector<std::uint8_t> SelectFileBytes(const TSelectRecord& record) {
  std::vector<std::uint8_t> bytes(TSelectRecord::kSize);
  record.WriteTo(bytes.data());
  return bytes;
}

void WriteWholeFile(const platform::ClaimedFolder& folder, std::string_view name,
                    std::span<const std::uint8_t> bytes) {
  platform::RecordFileWriter file(folder, name);
  file.Write(bytes);
  file.Close();
}

void WriteEncodeFile(const platform::ClaimedFolder& folder, const ArrInteger& codeNumbers) {
  platform::RecordFileWriter file(folder, kEncodeFileName);
  // 4096 numbers of 4 bytes make a 16384-byte buffer on the stack, reused for each write.
  constexpr std::size_t kRecordsAPiece = 4096;
  std::array<std::uint8_t, kRecordsAPiece * kCodeNumberRecordSize> piece;
  for (std::size_t first = 0; first < codeNumbers.size(); first += kRecordsAPiece) {
    // The last piece may be shorter: 10000 numbers go out as 4096, 4096 and 1808.
    const std::size_t count = std::min(kRecordsAPiece, codeNumbers.size() - first);
    for (std::size_t i = 0; i < count; ++i) {
      platform::PutInt32(piece.data() + i * kCodeNumberRecordSize, codeNumbers[first + i]);
    }
    // Only the filled part is written, since the rest of the buffer is uninitialised or still
    // holds the previous piece.
    file.Write({piece.data(), count * kCodeNumberRecordSize});
  }
  file.Close();
}

std::optional<TSelectRecord> ReadSelectFile(const std::string& path) {
  platform::RecordFileReader file(path);
  // The division drops a partial record at the end. A 20-byte file counts as 2 records, so reading
  // starts at byte 8.
  const std::uint64_t records = file.SizeWhenOpened() / TSelectRecord::kSize;
  if (records > 1) file.SkipTo((records - 1) * TSelectRecord::kSize);
  // Read on to the end from there: records added since it was opened come later still.
  std::array<std::uint8_t, TSelectRecord::kSize> record{};
  // Stays empty unless a whole record is read, which is how an empty or too short file is
  // reported.
  std::optional<TSelectRecord> last;
  while (file.ReadRecord(record)) last = TSelectRecord::ReadFrom(record.data());
  return last;
}

std::optional<TSelectRecord> SelectRecordOf(std::span<const std::uint8_t> bytes) {
  const std::size_t records = bytes.size() / TSelectRecord::kSize;
  // This must come before the subtraction below, which would wrap round for zero records.
  if (records == 0) return std::nullopt;
  return TSelectRecord::ReadFrom(bytes.data() + (records - 1) * TSelectRecord::kSize);
}

ArrInteger CodeNumbersOf(std::span<const std::uint8_t> bytes) {
  // 10 bytes give 2 numbers, and the 2 bytes left over are ignored.
  const std::size_t count = std::min<std::size_t>(bytes.size() / kCodeNumberRecordSize,
                                                  static_cast<std::size_t>(kCodeTableSize));
  ArrInteger numbers(count);
  for (std::size_t i = 0; i < count; ++i) {
    numbers[i] = platform::GetInt32(bytes.data() + i * kCodeNumberRecordSize);
  }
  return numbers;
}

ArrInteger ReadEncodeFile(const std::string& path) {
  platform::RecordFileReader file(path);
  // The records are read straight into the numbers' own bytes. On a little-endian machine
  // the bytes already are the numbers, elsewhere each is turned into its number in place.
  // The numbers are sized to the file as it was opened, one more so that its end is seen
  // at once, and grow should it have grown since; never past the table.
  static_assert(sizeof(std::int32_t) == kCodeNumberRecordSize);
  constexpr std::size_t kSlots = kCodeTableSize;
  ArrInteger numbers;
  std::size_t count = 0;
  // For 100 records this gives 101 slots, so the first pass ends with count below size and the
  // loop stops. It is at least 1, so doubling it later makes progress.
  std::size_t size = static_cast<std::size_t>(
      std::min<std::uint64_t>(file.SizeWhenOpened() / kCodeNumberRecordSize + 1, kSlots));
  while (true) {
    // Resizing may move the numbers, so the pointer below is taken afresh on every pass.
    numbers.resize(size);
    auto* const bytes = reinterpret_cast<std::uint8_t*>(numbers.data() + count);
    count +=
        file.ReadRecords({bytes, (size - count) * kCodeNumberRecordSize}, kCodeNumberRecordSize);
    if (count < size || size == kSlots) break;  // the file ended, or the table is full
    size = std::min(size * 2, kSlots);
  }
  // Cuts off the slots that no record filled, so the result's size is the number of records read.
  numbers.resize(count);
  if constexpr (std::endian::native != std::endian::little) {
    for (std::int32_t& number : numbers) {
      number = platform::GetInt32(reinterpret_cast<const std::uint8_t*>(&number));
    }
  }
  return numbers;
}

}  // namespace yanzhou
