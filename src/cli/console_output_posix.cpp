/*
 * Moves bytes between the process's descriptors and strings, with no text conversion on the way.
 * Both writers go through one loop over write and both readers through one over read; a named file
 * is opened and checked before it joins them. A failing call is reported as strerror text, with
 * errno read before another call can change it.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "cli/console_output.h"
#include "platform/file_descriptor_posix.h"

namespace yanzhou::cli {
namespace {

// The system's reason when the bytes could not all be written.
std::optional<std::string> WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return std::strerror(errno);
    }
    // One write may take only a part: if 4096 of 10000 bytes go out, the last 5904 stay for the
    // next round.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return std::nullopt;
}

// Reads until the end or until more than `limit` bytes have come.
InputBytes ReadUpTo(int fd, std::size_t limit) {
  InputBytes input;
  char buffer[65536];
  while (input.bytes.size() <= limit) {
    // With a limit of 1026 and 1000 bytes held, 27 more are wanted at most, so the total stops at
    // 1027.
    const std::size_t wanted = std::min(sizeof buffer, limit + 1 - input.bytes.size());
    const ssize_t got = ::read(fd, buffer, wanted);
    if (got < 0) {
      if (errno == EINTR) continue;
      input.failure = std::strerror(errno);
      break;
    }
    if (got == 0) break;
    input.bytes.append(buffer, static_cast<std::size_t>(got));
  }
  return input;
}

}  // namespace

std::optional<std::string> WriteOut(std::string_view utf8) {
  return WriteAll(STDOUT_FILENO, utf8);
}
void WriteError(std::string_view utf8) {
  (void)WriteAll(STDERR_FILENO, utf8);
}
bool ErrorIsTerminal() {
  return ::isatty(STDERR_FILENO) == 1;
}

InputBytes ReadStandardInput(std::size_t limit) {
  return ReadUpTo(STDIN_FILENO, limit);
}

InputBytes ReadInputFile(const std::string& path, std::size_t limit) {
  const platform::FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.Get() < 0) return {{}, std::strerror(errno)};
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0) return {{}, std::strerror(errno)};
  // Opening a folder read-only succeeds, so it has to be caught here.
  if (S_ISDIR(info.st_mode)) return {{}, std::strerror(EISDIR)};
  return ReadUpTo(file.Get(), limit);
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

}  // namespace yanzhou::cli
