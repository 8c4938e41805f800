#include <unistd.h>

#include <cerrno>

#include "cli/console_output.h"

namespace yanzhou::cli {
namespace {

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return;  // a closed pipe: nothing more can be said
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace

void WriteOut(std::string_view utf8) {
  WriteAll(STDOUT_FILENO, utf8);
}
void WriteError(std::string_view utf8) {
  WriteAll(STDERR_FILENO, utf8);
}
bool ErrorIsTerminal() {
  return ::isatty(STDERR_FILENO) == 1;
}

bool ReadAllInput(std::string& bytes) {
  char buffer[65536];
  while (true) {
    const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (got == 0) return true;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

}  // namespace yanzhou::cli
