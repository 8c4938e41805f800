#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "decryption/decryption_locks.h"
#include "encryption/encryption_locks.h"
#include "workeroperations/run_outcome.h"

namespace yanzhou::testing {

// A run, a child process or a condition that has not come about by then has deadlocked: the
// test says so and fails instead of hanging. Generous, for the slowest sanitizer build on a
// busy machine; nothing here measures time.
inline constexpr std::chrono::seconds kDeadlockLimit{300};

// Waits for a worker's end. When it does not end within kDeadlockLimit the worker is stuck
// and cannot be stopped, so the test process reports it and aborts.
RunOutcome AwaitRun(const std::shared_future<RunOutcome>& run, std::string_view what);

// Polls until `condition` holds, aborting as AwaitRun does when it never does.
void WaitUntil(const std::function<bool()>& condition, std::string_view what);

// How many file descriptors this process has open.
int OpenDescriptorCount();

// Whether no run holds a lock now: each is taken and given back at once.
bool AllFree(EncryptionLocks& locks);
bool AllFree(DecryptionLocks& locks);

bool RunningAsRoot();

// The user and group that tests run as when they must not be root.
inline constexpr uid_t kNobody = 65534;

// Whether this process is kept out of a folder without permissions; false for root and for
// users with capabilities that override file permissions.
bool PermissionsAreEnforced(const std::string& scratchFolder);

// Sets a path's permission bits for a while and puts the old ones back.
class ScopedPermissions {
 public:
  ScopedPermissions(std::string path, mode_t mode);
  ~ScopedPermissions();
  ScopedPermissions(const ScopedPermissions&) = delete;
  ScopedPermissions& operator=(const ScopedPermissions&) = delete;

 private:
  std::string path_;
  mode_t previous_;
};

// Sets the process's file-creation mask for a while.
class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask);
  ~ScopedUmask();
  ScopedUmask(const ScopedUmask&) = delete;
  ScopedUmask& operator=(const ScopedUmask&) = delete;

 private:
  mode_t previous_;
};

// Limits the processes and threads of this process's user for a while, so that no thread can
// be started (once the user has that many); lifts the limit again. Root is not held to it.
class ScopedProcessLimit {
 public:
  explicit ScopedProcessLimit(std::uint64_t processes);
  ~ScopedProcessLimit();
  ScopedProcessLimit(const ScopedProcessLimit&) = delete;
  ScopedProcessLimit& operator=(const ScopedProcessLimit&) = delete;

 private:
  std::uint64_t previousSoft_;
  std::uint64_t previousHard_;
};

// Limits the size of the files this process writes, with SIGXFSZ ignored, so that a write
// past the limit fails with EFBIG instead of ending the process; lifts it again.
class ScopedFileSizeLimit {
 public:
  explicit ScopedFileSizeLimit(std::uint64_t bytes);
  ~ScopedFileSizeLimit();
  ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
  ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

 private:
  std::uint64_t previousSoft_;
  std::uint64_t previousHard_;
  void (*previousHandler_)(int);
};

struct ChildOptions {
  std::string directory;
  std::string input;
  // Started by root, the child gives up root for kNobody before the program starts.
  bool unprivileged = false;
  // Limits the size of the files the child writes (0: no limit), with SIGXFSZ ignored.
  std::uint64_t fileSizeLimit = 0;
  // With a file-size limit: leave SIGXFSZ as a shell leaves it, ending the process unless the
  // program itself ignores it.
  bool keepFileSizeSignal = false;
  // Limits the processes and threads of the child's user (0: no limit), as `prlimit --nproc`
  // does; root is not held to it.
  std::uint64_t processLimit = 0;
  // Standard input from this path (a device, a FIFO) instead of `input`.
  std::string inputPath{};
  // Standard output into this path (such as /dev/full) instead of a memory file.
  std::string outputPath{};
  // Standard output into a pipe whose reading end is closed before the program starts, with
  // SIGPIPE as a shell leaves it.
  bool outputToClosedPipe = false;
};

struct ChildResult {
  int exitCode = -1;  // 128 + the signal when a signal ended it
  bool timedOut = false;
  std::string out;
  std::string err;
};

// A file descriptor that is closed with its owner.
class OwnedDescriptor {
 public:
  explicit OwnedDescriptor(int fd = -1) : fd_(fd) {}
  ~OwnedDescriptor();
  OwnedDescriptor(OwnedDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  OwnedDescriptor& operator=(OwnedDescriptor&& other) noexcept;

  int Get() const { return fd_; }

 private:
  int fd_;
};

// A program started as a child process, its standard input, output and error kept in
// memory files. Wait gives up after kDeadlockLimit and kills it; so does the destructor of a
// child that was never waited for.
class Child {
 public:
  Child(const std::string& program, const std::vector<std::string>& arguments,
        const ChildOptions& options);
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  ChildResult Wait();

 private:
  OwnedDescriptor out_;
  OwnedDescriptor err_;
  pid_t pid_ = -1;
};

ChildResult RunChild(const std::string& program, const std::vector<std::string>& arguments,
                     const ChildOptions& options);

}  // namespace yanzhou::testing
