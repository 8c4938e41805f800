#pragma once

#include <string>

namespace yanzhou::fuzzing {

// A fresh folder in memory (/dev/shm) or else under the system's temporary folder, for one
// fuzzing process, removed with everything in it when the process ends normally.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace yanzhou::fuzzing
