#include "platform/record_file.h"

#include <algorithm>
#include <cstring>

namespace yanzhou::platform {

// The buffering is the same everywhere; the handles and ReadSome are the platform's.

void RecordFileReader::Opened(std::uint64_t size) {
  sizeWhenOpened_ = size;
  capacity_ =
      static_cast<std::size_t>(std::clamp<std::uint64_t>(size, kSmallestBuffer, kLargestBuffer));
  buffer_ = std::make_unique_for_overwrite<std::uint8_t[]>(capacity_);
}

bool RecordFileReader::ReadRecord(std::span<std::uint8_t> record) {
  if (end_ - begin_ < record.size() && !Refill(record.size())) return false;
  std::memcpy(record.data(), buffer_.get() + begin_, record.size());
  begin_ += record.size();
  return true;
}

std::size_t RecordFileReader::ReadRecords(std::span<std::uint8_t> records, std::size_t recordSize) {
  const std::size_t wanted = records.size() / recordSize * recordSize;
  // What is buffered first, then straight from the file into `records`: a large read needs
  // no second copy. A piece of a record at the end goes into the buffer for later.
  std::size_t filled = std::min(wanted, end_ - begin_);
  std::memcpy(records.data(), buffer_.get() + begin_, filled);
  begin_ += filled;
  while (filled < wanted && !atEnd_) {
    const std::size_t got = ReadSome(records.data() + filled, wanted - filled);
    if (got == 0) atEnd_ = true;
    filled += got;
  }
  const std::size_t piece = filled % recordSize;
  if (piece != 0) {
    std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
    // Nothing is buffered here: a piece of a record can only come from a read that stopped
    // short of `wanted`, after the buffer was emptied.
    std::memcpy(buffer_.get() + end_, records.data() + filled - piece, piece);
    end_ += piece;
  }
  return filled / recordSize;
}

void RecordFileReader::SkipTo(std::uint64_t offset) {
  Seek(offset);
  begin_ = 0;
  end_ = 0;
  atEnd_ = false;
}

// Reads on until `wanted` bytes are buffered or the file has ended.
bool RecordFileReader::Refill(std::size_t wanted) {
  std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
  end_ -= begin_;
  begin_ = 0;
  while (end_ < wanted && !atEnd_) {
    const std::size_t got = ReadSome(buffer_.get() + end_, capacity_ - end_);
    if (got == 0) atEnd_ = true;
    end_ += got;
  }
  return end_ >= wanted;
}

}  // namespace yanzhou::platform
