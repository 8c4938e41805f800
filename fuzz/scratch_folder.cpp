/*
 * Keeps a temporary folder whose files are rewritten between inputs at little cost. `PutFile`
 * remembers what each name holds, skips work when nothing changes, and otherwise reuses the open
 * descriptor. The folder is removed with the object.
 */
#include "scratch_folder.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <stdexcept>

namespace yanzhou::fuzzing {

namespace {

// Every input writes three files: in memory (/dev/shm) that costs a fraction of a disk's
// file system, which is the fallback.
std::filesystem::path ScratchParent() {
  std::error_code error;
  if (std::filesystem::is_directory("/dev/shm", error) && ::access("/dev/shm", W_OK) == 0) {
    return "/dev/shm";
  }
  return std::filesystem::temp_directory_path();
}

int OpenForWriting(const std::string& path) {
  // There is no `O_TRUNC`: `WriteOver` cuts the file after writing.
  const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (file < 0) throw std::runtime_error("cannot make " + path);
  return file;
}

// Writes `bytes` over what the file held, from its start, and cuts it after them.
void WriteOver(int file, const std::string& path, std::string_view bytes) {
  for (std::size_t written = 0; written < bytes.size();) {
    const ssize_t wrote =
        ::pwrite(file, bytes.data() + written, bytes.size() - written, static_cast<off_t>(written));
    // A write may be interrupted or partial; the loop resumes at `written`. The explicit offset
    // makes the reused descriptor's position irrelevant.
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) throw std::runtime_error("cannot write " + path);
    written += static_cast<std::size_t>(wrote);
  }
  // Without this, 40 bytes written over 100 would leave 60 old ones behind.
  if (::ftruncate(file, static_cast<off_t>(bytes.size())) != 0) {
    throw std::runtime_error("cannot cut " + path);
  }
}

}  // namespace

ScratchFolder::ScratchFolder() {
  std::string pattern = (ScratchParent() / "yanzhou-fuzz-XXXXXX").string();
  // `mkdtemp` replaces the X's in `pattern` itself, so it holds the real path afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make " + pattern);
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void ScratchFolder::PutFile(std::string_view name, std::optional<std::string_view> bytes) {
  using State = Held::State;
  auto held = held_.find(name);
  if (held == held_.end()) held = held_.try_emplace(std::string(name)).first;
  Held& file = held->second;
  if (bytes ? file.state == State::Present && file.bytes == *bytes : file.state == State::Missing) {
    return;
  }
  const std::string path = (std::filesystem::path(path_) / name).string();
  // If a write throws, this state stays, and the next call writes again instead of trusting the
  // remembered bytes.
  file.state = State::Unknown;  // until the file is known to hold them
  if (bytes) {
    if (!file.file) file.file.emplace(OpenForWriting(path));
    WriteOver(file.file->Get(), path, *bytes);
    file.bytes.assign(*bytes);
    file.state = State::Present;
  } else {
    // The descriptor must go too: writing through it later would reach the unlinked file, not a
    // new one at this path.
    file.file.reset();
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    if (!std::filesystem::exists(path, ignored)) file.state = State::Missing;
  }
}

}  // namespace yanzhou::fuzzing
