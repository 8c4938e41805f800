#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/file_descriptor_posix.h"
#include "platform/folders.h"
#include "platform/io_error.h"
#include "platform/paths.h"
#include "platform/record_file.h"

namespace yanzhou::platform {

std::string SystemErrorText(int errorNumber) {
  return std::strerror(errorNumber);
}

std::string CurrentDirectory() {
  std::vector<char> buffer(4096);
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE)
      throw IoError("cannot read the current directory", "", SystemErrorText(errno));
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

bool FolderExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

FolderCreation CreateFolder(const std::string& path, std::error_code& error) {
  error.clear();
  if (::mkdir(path.c_str(), 0777) == 0) return FolderCreation::Created;
  error = std::error_code(errno, std::generic_category());
  return errno == EEXIST ? FolderCreation::AlreadyThere : FolderCreation::Failed;
}

int CountSubfolders(const std::string& path) {
  const std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(path.c_str()), ::closedir);
  if (!folder) throw IoError("cannot list", path, SystemErrorText(errno));
  int count = 0;
  while (true) {
    // readdir tells its end from its failure only by errno, which the look at the last entry
    // may have set: a broken link or a link loop is no folder, not a failed listing.
    errno = 0;
    const dirent* entry = ::readdir(folder.get());
    if (entry == nullptr) break;
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    bool isFolder = entry->d_type == DT_DIR;
    if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
      isFolder = FolderExists(JoinPath(path, name));  // false when its type cannot be checked
    }
    if (isFolder) ++count;
  }
  if (errno != 0) throw IoError("cannot list", path, SystemErrorText(errno));
  return count;
}

struct RecordFileWriter::Handle {
  explicit Handle(int descriptor) : fd(descriptor) {}
  FileDescriptor fd;
};

RecordFileWriter::RecordFileWriter(const std::string& path) : path_(path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) throw IoError("cannot create", path, SystemErrorText(errno));
  handle_ = std::make_unique<Handle>(fd);
}

RecordFileWriter::~RecordFileWriter() = default;

void RecordFileWriter::Write(std::span<const std::uint8_t> bytes) {
  if (!handle_) throw IoError("cannot write to", path_, "the file is closed");
  while (!bytes.empty()) {
    const ssize_t written = ::write(handle_->fd.Get(), bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      throw IoError("cannot write to", path_, SystemErrorText(errno));
    }
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
}

void RecordFileWriter::Close() {
  if (!handle_) return;
  const std::unique_ptr<Handle> handle = std::move(handle_);
  if (handle->fd.Release() != 0) throw IoError("cannot close", path_, SystemErrorText(errno));
}

struct RecordFileReader::Handle {
  explicit Handle(int descriptor) : fd(descriptor) {}
  FileDescriptor fd;
};

bool IsThereButNotRegularFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

RecordFileReader::RecordFileReader(const std::string& path) : path_(path) {
  // Looked at before it is opened, since opening a device may already do something; and
  // again once open, since the name may have changed hands meanwhile. Without O_NONBLOCK a
  // FIFO would not even open until a writer came.
  if (IsThereButNotRegularFile(path)) throw NotRegularFileError(path);
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) throw IoError("cannot open", path, SystemErrorText(errno));
  handle_ = std::make_unique<Handle>(fd);
  struct stat info {};
  if (::fstat(fd, &info) != 0) throw IoError("cannot open", path, SystemErrorText(errno));
  if (!S_ISREG(info.st_mode)) throw NotRegularFileError(path);
  Opened(static_cast<std::uint64_t>(info.st_size));
}

RecordFileReader::~RecordFileReader() = default;

std::size_t RecordFileReader::ReadSome(std::uint8_t* into, std::size_t capacity) {
  while (true) {
    const ssize_t got = ::read(handle_->fd.Get(), into, capacity);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) throw IoError("cannot read", path_, SystemErrorText(errno));
  }
}

}  // namespace yanzhou::platform
