#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_descriptor_posix.h"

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

  // Makes the file `name` in the folder hold `bytes`, or removes it when there are none. A
  // file that already holds them is left alone: consecutive inputs often keep a file as it
  // was, and writing it costs more than the run that reads it.
  void PutFile(std::string_view name, std::optional<std::string_view> bytes);

 private:
  std::string path_;
  // What each file holds now. Its bytes are assigned over the last ones, in the same
  // buffer where they fit: an input that allocates as much as it frees is not searched for
  // leaks again. A file is kept open while it is there and written over in place: opening
  // and emptying it for every input cost more than the writing.
  struct Held {
    enum class State { Unknown, Missing, Present } state = State::Unknown;
    std::string bytes;
    std::optional<platform::FileDescriptor> file;  // in place: an input frees what it takes
  };
  std::map<std::string, Held, std::less<>> held_;
};

}  // namespace yanzhou::fuzzing
