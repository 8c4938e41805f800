#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/io_error.h"

namespace yanzhou::platform {

class ClaimedFolder;

// A file of fixed-size records, created new for writing inside a folder the program has just
// made. Every failure, including one at closing, is thrown as IoError; the file never ends
// short in silence.
class RecordFileWriter {
 public:
  // Creates `name` inside `folder`, through the folder's handle. Something of that name there
  // already, a link above all, is an error: it is never followed, emptied or written.
  RecordFileWriter(const ClaimedFolder& folder, std::string_view name);
  ~RecordFileWriter();
  RecordFileWriter(const RecordFileWriter&) = delete;
  RecordFileWriter& operator=(const RecordFileWriter&) = delete;

  void Write(std::span<const std::uint8_t> bytes);
  void Close();

 private:
  struct Handle;
  std::unique_ptr<Handle> handle_;
  std::string path_;
};

// A path that names something other than a regular file: a folder, a FIFO, a device, a
// socket, or a link to one of them. Such a thing is never read as a record file: a FIFO
// would wait for a writer for ever and a device such as /dev/zero never ends.
class NotRegularFileError : public IoError {
 public:
  explicit NotRegularFileError(const std::string& path)
      : IoError("cannot read", path, "not a regular file") {}
};

// Whether something is at `path` (a link followed) that is not a regular file. A path where
// nothing is, or that cannot be looked at, is not: opening it tells more.
bool IsThereButNotRegularFile(const std::string& path);

// An existing regular file of fixed-size records, opened with read and write access and shared
// with other readers and writers; it is only read. Records come one at a time from the
// start until less than one whole record remains.
class RecordFileReader {
 public:
  // Throws NotRegularFileError for anything but a regular file, IoError when it cannot be
  // opened.
  explicit RecordFileReader(const std::string& path);
  ~RecordFileReader();
  RecordFileReader(const RecordFileReader&) = delete;
  RecordFileReader& operator=(const RecordFileReader&) = delete;

  // Fills `record` with the next whole record; false when less than one remains.
  bool ReadRecord(std::span<std::uint8_t> record);
  // Fills `records` with as many of the next whole records of `recordSize` bytes as fit into
  // it and the file holds; how many that was. Bytes of `records` past them may have changed.
  std::size_t ReadRecords(std::span<std::uint8_t> records, std::size_t recordSize);

  // Goes on reading at `offset` bytes from the file's start; what was buffered is dropped.
  // Throws IoError.
  void SkipTo(std::uint64_t offset);

  // The file's size when it was opened, in bytes. It may grow or shrink while it is read.
  std::uint64_t SizeWhenOpened() const { return sizeWhenOpened_; }

 private:
  // The buffer holds the whole file, within these bounds: a Select.dat of one record needs
  // no 64 KB, and a file that grows after it was opened is still read to its end.
  static constexpr std::size_t kSmallestBuffer = 4 * 1024;
  static constexpr std::size_t kLargestBuffer = 64 * 1024;

  // Called by each platform's constructor once the file is open.
  void Opened(std::uint64_t size);
  bool Refill(std::size_t wanted);
  // Moves the platform's file position. Throws IoError.
  void Seek(std::uint64_t offset);
  // Reads what the file gives, at most `capacity` bytes; 0 at its end. Throws IoError.
  std::size_t ReadSome(std::uint8_t* into, std::size_t capacity);

  struct Handle;
  std::unique_ptr<Handle> handle_;
  std::string path_;
  std::uint64_t sizeWhenOpened_ = 0;
  std::unique_ptr<std::uint8_t[]> buffer_;
  std::size_t capacity_ = 0;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool atEnd_ = false;
};

}  // namespace yanzhou::platform
