/*
 * Runs a child program with its standard streams tied to temporary files instead of pipes, so it
 * can write any amount before the parent reads a byte. The constructor stores the input and forks;
 * Wait reaps the child, reads both output files and removes them, so it is to be called once per
 * started process.
 */
#include "process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <stdexcept>

#include "support/temp_folder.h"

namespace yanzhou::testing {
namespace {

// The process id separates test programs running side by side, the counter the files within one.
std::string ScratchPath(const char* what) {
  static std::atomic<int> counter{0};
  const std::string name = "yanzhou-process-" + std::to_string(::getpid()) + "-" +
                           std::to_string(counter++) + "." + what;
  return (std::filesystem::temp_directory_path() / name).string();
}

}  // namespace

StartedProcess::StartedProcess(const std::string& program,
                               const std::vector<std::string>& arguments, const std::string& input,
                               const std::string& directory)
    : outPath_(ScratchPath("out")), errPath_(ScratchPath("err")) {
  const std::string inPath = ScratchPath("in");
  WriteFileBytes(inPath, input);
  std::vector<std::string> words = {program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  // These pointers lead into `words`, which must stay unchanged until execv.
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  // The open descriptor keeps the input readable after its name is removed. The copy dup2 makes
  // lacks the close-on-exec flag and so survives execv.
  const int in = ::open(inPath.c_str(), O_RDONLY | O_CLOEXEC);
  ::unlink(inPath.c_str());
  if (in < 0) throw std::runtime_error("cannot open " + inPath);
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    const int out = ::open(outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // _exit skips the exit handlers and buffered output that fork copied from the parent.
    if (in < 0 || out < 0 || err < 0 || ::chdir(directory.c_str()) != 0) ::_exit(126);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(in);
}

ProcessResult StartedProcess::Wait() {
  int status = 0;
  ::waitpid(pid_, &status, 0);
  ProcessResult result;
  // A child killed by signal 9 reports 137.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = ReadFileBytes(outPath_);
  result.err = ReadFileBytes(errPath_);
  ::unlink(outPath_.c_str());
  ::unlink(errPath_.c_str());
  return result;
}

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& input, const std::string& directory) {
  return StartedProcess(program, arguments, input, directory).Wait();
}

}  // namespace yanzhou::testing
