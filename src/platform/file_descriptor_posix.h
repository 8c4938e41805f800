#pragma once

#include <unistd.h>

namespace yanzhou::platform {

// Owns a POSIX file descriptor opened by the program: closed when it goes, on every way out.
// A negative descriptor (a failed open) owns nothing.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int Get() const { return fd_; }
  // Closes now and says whether the system took it; the descriptor is gone either way.
  int Release() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

}  // namespace yanzhou::platform
