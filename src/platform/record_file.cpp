#include "platform/record_file.h"

#include <cstring>

namespace yanzhou::platform {

// The buffering is the same everywhere; the handles and ReadSome are the platform's.

bool RecordFileReader::ReadRecord(std::span<std::uint8_t> record) {
  if (end_ - begin_ < record.size() && !Refill(record.size())) return false;
  std::memcpy(record.data(), buffer_.get() + begin_, record.size());
  begin_ += record.size();
  return true;
}

// Reads on until `wanted` bytes are buffered or the file has ended.
bool RecordFileReader::Refill(std::size_t wanted) {
  std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
  end_ -= begin_;
  begin_ = 0;
  while (end_ < wanted && !atEnd_) {
    const std::size_t got = ReadSome(buffer_.get() + end_, kReadBufferSize - end_);
    if (got == 0) atEnd_ = true;
    end_ += got;
  }
  return end_ >= wanted;
}

}  // namespace yanzhou::platform
