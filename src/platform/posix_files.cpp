/*
 * Carries out folder and record-file work with POSIX calls, turning most failures into IoError
 * with the system's reason. A folder is claimed by creating it, and the claim keeps a descriptor
 * open on it; a record writer creates its file relative to that descriptor, then takes writes
 * until it is closed. A reader opens by path, accepts regular files only, and reports the size
 * before seeks and reads begin. The handle types defined here keep descriptors out of the shared
 * headers.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/claimed_folder.h"
#include "platform/claimed_folder_hook.h"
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
    // errno is copied at once, here and below, because later calls, such as those that build the
    // message, may change it.
    const int error = errno;
    if (error != ERANGE)
      throw IoError("cannot read the current directory", "", SystemErrorText(error));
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
  const int number = errno;
  error = std::error_code(number, std::generic_category());
  // `error` is filled for EEXIST as well, so a caller must go by the returned value and not by
  // `error` alone.
  return number == EEXIST ? FolderCreation::AlreadyThere : FolderCreation::Failed;
}

int CountSubfolders(const std::string& path) {
  const std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(path.c_str()), ::closedir);
  if (!folder) {
    const int error = errno;
    throw IoError("cannot list", path, SystemErrorText(error));
  }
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
  if (const int error = errno; error != 0)
    throw IoError("cannot list", path, SystemErrorText(error));
  return count;
}

struct ClaimedFolder::Handle {
  explicit Handle(int descriptor) : fd(descriptor) {}
  FileDescriptor fd;
};

ClaimedFolder::ClaimedFolder(std::string path, std::unique_ptr<Handle> handle)
    : path_(std::move(path)), handle_(std::move(handle)) {}
ClaimedFolder::ClaimedFolder(ClaimedFolder&&) noexcept = default;
ClaimedFolder& ClaimedFolder::operator=(ClaimedFolder&&) noexcept = default;
ClaimedFolder::~ClaimedFolder() = default;

namespace {

// Whether the folder open at `folder` holds nothing but its "." and "..". Listed through a
// description of its own, so the folder's handle is left as it was.
bool IsEmptyFolder(int folder, const std::string& path) {
  // Opening "." from the descriptor reaches the same folder even if its path has come to name
  // another.
  const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) {
    const int error = errno;
    throw IoError("cannot list", path, SystemErrorText(error));
  }
  const std::unique_ptr<DIR, int (*)(DIR*)> entries(::fdopendir(listing), ::closedir);
  if (!entries) {
    // fdopendir takes over the descriptor only when it succeeds, so after a failure it must be
    // closed here; otherwise closedir closes it.
    const int error = errno;
    ::close(listing);
    throw IoError("cannot list", path, SystemErrorText(error));
  }
  while (const dirent* entry = ::readdir(entries.get())) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") return false;
  }
  return true;
}

}  // namespace

// mkdir makes the name or fails, so of several programs claiming one path at once a single one
// succeeds and the others get nullopt. The path could name something else by the time it is
// opened, hence the checks on type, owner and contents that follow.
std::optional<ClaimedFolder> ClaimedFolder::Claim(const std::string& path) {
  if (::mkdir(path.c_str(), 0777) != 0) {
    const int error = errno;
    if (error == EEXIST) return std::nullopt;
    throw IoError("cannot create the folder", path, SystemErrorText(error));
  }
  CallAfterFolderCreatedHook(path);
  // Never through a link: a link here, even to a folder, was put in the new folder's place.
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    // Which of these a link gives when O_NOFOLLOW and O_DIRECTORY are combined depends on the
    // system, so both count as a replacement.
    if (error == ELOOP || error == ENOTDIR) {
      throw FolderReplacedError(path, "a link or a file was put in the new folder's place");
    }
    throw IoError("cannot open the folder", path, SystemErrorText(error));
  }
  auto handle = std::make_unique<Handle>(fd);
  struct stat info {};
  // Asked of the descriptor, not the path, so the answer concerns the very folder that the handle
  // keeps.
  if (::fstat(fd, &info) != 0) {
    const int error = errno;
    throw IoError("cannot open the folder", path, SystemErrorText(error));
  }
  if (info.st_uid != ::geteuid()) {
    throw FolderReplacedError(path, "another user's folder was put in the new folder's place");
  }
  if (!IsEmptyFolder(fd, path)) {
    throw FolderReplacedError(path, "a folder with files in it was put in the new folder's place");
  }
  return ClaimedFolder(path, std::move(handle));
}

OthersCanChange WhoElseCanChange(const std::string& folder) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) return OthersCanChange::No;
  if (info.st_uid != ::geteuid()) return OthersCanChange::OwnedByAnother;
  // In a world-writable folder the sticky bit keeps ordinary users from renaming or deleting each
  // other's entries. For a folder of the user's own, mode 0777 gives WritableByOthers and 01777
  // gives No.
  if ((info.st_mode & S_IWOTH) != 0 && (info.st_mode & S_ISVTX) == 0) {
    return OthersCanChange::WritableByOthers;
  }
  return OthersCanChange::No;
}

struct RecordFileWriter::Handle {
  explicit Handle(int descriptor) : fd(descriptor) {}
  FileDescriptor fd;
};

RecordFileWriter::RecordFileWriter(const ClaimedFolder& folder, std::string_view name)
    : path_(JoinPath(folder.Path(), name)) {
  const std::string fileName(name);
  // The name is looked up from the claimed folder's descriptor, so the file lands there even if
  // the path now leads elsewhere. O_EXCL makes a name already taken, even by a link, an error.
  const int fd = ::openat(folder.handle_->fd.Get(), fileName.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    const int error = errno;
    throw IoError("cannot create", path_, SystemErrorText(error));
  }
  handle_ = std::make_unique<Handle>(fd);
}

RecordFileWriter::~RecordFileWriter() = default;

void RecordFileWriter::Write(std::span<const std::uint8_t> bytes) {
  if (!handle_) throw IoError("cannot write to", path_, "the file is closed");
  // write may take fewer bytes than offered: if 60 of 100 are written, the loop goes on with the
  // last 40. A call interrupted before it wrote anything is repeated unchanged.
  while (!bytes.empty()) {
    const ssize_t written = ::write(handle_->fd.Get(), bytes.data(), bytes.size());
    if (written < 0) {
      const int error = errno;
      if (error == EINTR) continue;
      throw IoError("cannot write to", path_, SystemErrorText(error));
    }
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
}

void RecordFileWriter::Close() {
  if (!handle_) return;
  // Moved out first, so the writer counts as closed even if this throws: a second Close does
  // nothing and a later Write is refused.
  const std::unique_ptr<Handle> handle = std::move(handle_);
  if (handle->fd.Release() != 0) {
    const int error = errno;
    throw IoError("cannot close", path_, SystemErrorText(error));
  }
}

struct RecordFileReader::Handle {
  explicit Handle(int descriptor) : fd(descriptor) {}
  FileDescriptor fd;
};

// False also when stat fails, which leaves a missing file to be reported by the open, with its own
// reason.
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
  if (fd < 0) {
    const int error = errno;
    throw IoError("cannot open", path, SystemErrorText(error));
  }
  handle_ = std::make_unique<Handle>(fd);
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    const int error = errno;
    throw IoError("cannot open", path, SystemErrorText(error));
  }
  if (!S_ISREG(info.st_mode)) throw NotRegularFileError(path);
  Opened(static_cast<std::uint64_t>(info.st_size));
}

RecordFileReader::~RecordFileReader() = default;

void RecordFileReader::Seek(std::uint64_t offset) {
  if (::lseek(handle_->fd.Get(), static_cast<off_t>(offset), SEEK_SET) < 0) {
    const int error = errno;
    throw IoError("cannot read", path_, SystemErrorText(error));
  }
}

// Returns after the first successful read, perhaps with fewer bytes than `capacity`, so a caller
// that needs more must call again; for a nonzero capacity, 0 means the end of the file.
std::size_t RecordFileReader::ReadSome(std::uint8_t* into, std::size_t capacity) {
  while (true) {
    const ssize_t got = ::read(handle_->fd.Get(), into, capacity);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (const int error = errno; error != EINTR) {
      throw IoError("cannot read", path_, SystemErrorText(error));
    }
  }
}

}  // namespace yanzhou::platform
