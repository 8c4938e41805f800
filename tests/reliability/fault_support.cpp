/*
 * Sets up faults for tests and watches how runs and child processes come through them. The scoped
 * guards save a setting in the constructor and put it back in the destructor, so guards on the
 * same setting must end in the reverse order of their making. Waits share one time limit: a run or
 * condition inside this process that overruns it aborts the process, while a child process is
 * killed and reported as timed out. A child's standard streams are by default memory files set up
 * before the fork, and its output is read only after it has ended, so no full pipe can block it.
 */
#include "fault_support.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace yanzhou::testing {
namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kPollInterval{5};

[[noreturn]] void Deadlocked(std::string_view what) {
  // A string_view need not end in a zero byte, so its length goes in as the precision, which
  // printf takes as an int.
  std::fprintf(stderr, "DEADLOCK: %.*s did not happen within %lld s; aborting\n",
               static_cast<int>(what.size()), what.data(),
               static_cast<long long>(kDeadlockLimit.count()));
  std::fflush(stderr);
  std::abort();
}

// The file comes back rewound: a child that inherits the descriptor shares its offset, and without
// the seek would find itself at the end and read nothing.
OwnedDescriptor MemoryFile(const char* name, std::string_view contents) {
  OwnedDescriptor file(::memfd_create(name, MFD_CLOEXEC));
  if (file.Get() < 0) throw std::runtime_error(std::string("memfd_create failed for ") + name);
  // write may take fewer bytes than asked, so each pass goes on from what has been written; empty
  // contents need no pass.
  for (std::size_t written = 0; written < contents.size();) {
    const ssize_t got = ::write(file.Get(), contents.data() + written, contents.size() - written);
    if (got <= 0) throw std::runtime_error("cannot fill a memory file");
    written += static_cast<std::size_t>(got);
  }
  ::lseek(file.Get(), 0, SEEK_SET);
  return file;
}

std::string ReadAll(int fd) {
  std::string bytes;
  char buffer[4096];
  // Reads at its own offset, because the child's writes have left the shared one at the end. 5000
  // bytes come as 4096, then 904, then 0, which ends the loop; a read error ends it too, with the
  // bytes so far.
  for (off_t at = 0;;) {
    const ssize_t got = ::pread(fd, buffer, sizeof buffer, at);
    if (got <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
    at += got;
  }
  return bytes;
}

// Holds at most one lock at a time, so the order of the list cannot cause a deadlock. The calling
// thread must own none of them: try_lock on a std::mutex it already holds is undefined.
bool TakeAndGiveBack(std::initializer_list<std::mutex*> locks) {
  for (std::mutex* lock : locks) {
    if (!lock->try_lock()) return false;
    lock->unlock();
  }
  return true;
}

}  // namespace

OwnedDescriptor::~OwnedDescriptor() {
  if (fd_ >= 0) ::close(fd_);
}

OwnedDescriptor& OwnedDescriptor::operator=(OwnedDescriptor&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    // Leaves -1 in the source, so that its destructor does not close the descriptor that now
    // belongs here.
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

RunOutcome AwaitRun(const std::shared_future<RunOutcome>& run, std::string_view what) {
  // Anything but ready aborts, a deferred future included, since wait_for does not start one.
  if (run.wait_for(kDeadlockLimit) != std::future_status::ready) Deadlocked(what);
  return run.get();
}

void WaitUntil(const std::function<bool()>& condition, std::string_view what) {
  const auto deadline = Clock::now() + kDeadlockLimit;
  while (!condition()) {
    if (Clock::now() > deadline) Deadlocked(what);
    std::this_thread::sleep_for(kPollInterval);
  }
}

int OpenDescriptorCount() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    ++count;
  }
  return count - 1;  // the listing's own
}

bool AllFree(EncryptionLocks& locks) {
  return TakeAndGiveBack({&locks.EncryptRunLock, &locks.EncryptDataLock, &locks.EncryptEncodeLock,
                          &locks.EncryptSelectLock});
}

bool AllFree(DecryptionLocks& locks) {
  return TakeAndGiveBack(
      {&locks.DecryptSelectLock, &locks.DecryptEncodeLock, &locks.DecryptDataLock});
}

bool RunningAsRoot() {
  return ::geteuid() == 0;
}

// Tries it out instead of going by the user id, so capabilities count too: a new folder loses all
// its permission bits and access tells whether it can still be read. The inner scope gives the
// bits back before the folder is removed.
bool PermissionsAreEnforced(const std::string& scratchFolder) {
  const std::string probe = scratchFolder + "/permission-probe";
  std::filesystem::create_directory(probe);
  bool enforced = false;
  {
    const ScopedPermissions closed(probe, 0);
    enforced = ::access(probe.c_str(), R_OK) != 0;
  }
  std::filesystem::remove(probe);
  return enforced;
}

ScopedPermissions::ScopedPermissions(std::string path, mode_t mode) : path_(std::move(path)) {
  struct stat info {};
  if (::lstat(path_.c_str(), &info) != 0) throw std::runtime_error("cannot stat " + path_);
  // Keeps the permission, set-id and sticky bits and drops the file type: 040755 becomes 0755.
  previous_ = info.st_mode & 07777;
  if (::chmod(path_.c_str(), mode) != 0) throw std::runtime_error("cannot chmod " + path_);
}

ScopedPermissions::~ScopedPermissions() {
  ::chmod(path_.c_str(), previous_);
}

ScopedUmask::ScopedUmask(mode_t mask) : previous_(::umask(mask)) {}
ScopedUmask::~ScopedUmask() {
  ::umask(previous_);
}

ScopedProcessLimit::ScopedProcessLimit(std::uint64_t processes) {
  rlimit previous{};
  ::getrlimit(RLIMIT_NPROC, &previous);
  previousSoft_ = previous.rlim_cur;
  previousHard_ = previous.rlim_max;
  // Only the soft limit changes. Lowering the hard one could not be undone without privileges, and
  // the destructor has to undo this.
  const rlimit limited{static_cast<rlim_t>(processes), previous.rlim_max};
  if (::setrlimit(RLIMIT_NPROC, &limited) != 0) throw std::runtime_error("cannot limit processes");
}

ScopedProcessLimit::~ScopedProcessLimit() {
  const rlimit previous{static_cast<rlim_t>(previousSoft_), static_cast<rlim_t>(previousHard_)};
  ::setrlimit(RLIMIT_NPROC, &previous);
}

ScopedFileSizeLimit::ScopedFileSizeLimit(std::uint64_t bytes) {
  // Ignored before the limit is set, and restored only after it is lifted, so that at no moment
  // can a write past the limit end the process.
  previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  rlimit previous{};
  ::getrlimit(RLIMIT_FSIZE, &previous);
  previousSoft_ = previous.rlim_cur;
  previousHard_ = previous.rlim_max;
  const rlimit limited{static_cast<rlim_t>(bytes), previous.rlim_max};
  if (::setrlimit(RLIMIT_FSIZE, &limited) != 0) throw std::runtime_error("cannot limit file sizes");
}

ScopedFileSizeLimit::~ScopedFileSizeLimit() {
  const rlimit previous{static_cast<rlim_t>(previousSoft_), static_cast<rlim_t>(previousHard_)};
  ::setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, previousHandler_);
}

Child::Child(const std::string& program, const std::vector<std::string>& arguments,
             const ChildOptions& options) {
  std::vector<std::string> words = {program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // These pointers lead into the strings of words, which must not change or grow until the program
  // starts.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  const OwnedDescriptor executable(::open(program.c_str(), O_RDONLY | O_CLOEXEC));
  if (executable.Get() < 0) throw std::runtime_error("cannot open " + program);
  const OwnedDescriptor in = MemoryFile("in", options.input);
  out_ = MemoryFile("out", "");
  err_ = MemoryFile("err", "");
  const bool dropRoot = options.unprivileged && RunningAsRoot();
  int pipeEnds[2] = {-1, -1};
  if (options.outputToClosedPipe && ::pipe2(pipeEnds, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }
  const OwnedDescriptor pipeReader(pipeEnds[0]);
  const OwnedDescriptor pipeWriter(pipeEnds[1]);

  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    // Only what is safe between fork and exec in a process with threads.
    int input = in.Get();
    if (!options.inputPath.empty()) input = ::open(options.inputPath.c_str(), O_RDONLY);
    int output = out_.Get();
    if (!options.outputPath.empty()) output = ::open(options.outputPath.c_str(), O_WRONLY);
    if (options.outputToClosedPipe) {
      ::close(pipeReader.Get());
      output = pipeWriter.Get();
    }
    // A failed open above shows up here as a negative descriptor. The copies made by dup2 lose the
    // close-on-exec flag, so only 0, 1 and 2 of these stay open in the program.
    if (input < 0 || output < 0 || ::dup2(input, 0) < 0 || ::dup2(output, 1) < 0 ||
        ::dup2(err_.Get(), 2) < 0) {
      ::_exit(125);
    }
    // As a shell starts a program: SIGPIPE and SIGXFSZ at their defaults, which end it.
    struct sigaction defaults {};
    // An ignored signal stays ignored across exec, so without this the child would inherit what
    // the test process ignores, for example under ScopedFileSizeLimit.
    defaults.sa_handler = SIG_DFL;
    if (::sigaction(SIGPIPE, &defaults, nullptr) != 0 ||
        ::sigaction(SIGXFSZ, &defaults, nullptr) != 0) {
      ::_exit(125);
    }
    if (options.fileSizeLimit != 0) {
      struct sigaction ignore {};
      ignore.sa_handler = SIG_IGN;
      const rlimit limit{static_cast<rlim_t>(options.fileSizeLimit), RLIM_INFINITY};
      if ((!options.keepFileSizeSignal && ::sigaction(SIGXFSZ, &ignore, nullptr) != 0) ||
          ::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        ::_exit(125);
      }
    }
    // The user id goes last: once it is given up, the process may no longer change its groups.
    if (dropRoot &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
      ::_exit(125);
    }
    if (options.processLimit != 0) {
      rlimit limit{};
      ::getrlimit(RLIMIT_NPROC, &limit);
      limit.rlim_cur = static_cast<rlim_t>(options.processLimit);
      if (::setrlimit(RLIMIT_NPROC, &limit) != 0) ::_exit(125);
    }
    // Comes after root is given up, so the unprivileged user must be able to enter the folder;
    // otherwise the child ends with 126.
    if (::chdir(options.directory.c_str()) != 0) ::_exit(126);
    // Through the descriptor opened above: the folders on the program's path need not be
    // open to the unprivileged user.
    ::fexecve(executable.Get(), argv.data(), environ);
    ::_exit(127);
  }
}

Child::~Child() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
}

ChildResult Child::Wait() {
  ChildResult result;
  const auto deadline = Clock::now() + kDeadlockLimit;
  int status = 0;
  while (true) {
    const pid_t ended = ::waitpid(pid_, &status, WNOHANG);
    if (ended == pid_) break;
    if (ended < 0 && errno != EINTR) throw std::runtime_error("waitpid failed");
    if (Clock::now() > deadline) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
      result.timedOut = true;
      break;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
  // The child has been reaped and its number may be given to another process, which the destructor
  // must not kill.
  pid_ = -1;
  // A child killed by SIGKILL, signal 9, gives 137, which is also what one killed at the deadline
  // normally shows; timedOut tells them apart.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = ReadAll(out_.Get());
  result.err = ReadAll(err_.Get());
  return result;
}

ChildResult RunChild(const std::string& program, const std::vector<std::string>& arguments,
                     const ChildOptions& options) {
  return Child(program, arguments, options).Wait();
}

}  // namespace yanzhou::testing
