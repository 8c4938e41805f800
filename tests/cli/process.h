#pragma once

#include <string>
#include <vector>

namespace yanzhou::testing {

struct ProcessResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs a program with the given arguments, standard input and current directory, and waits.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& input, const std::string& directory);

// Starts it without waiting; Wait collects it.
class StartedProcess {
 public:
  StartedProcess(const std::string& program, const std::vector<std::string>& arguments,
                 const std::string& input, const std::string& directory);
  ProcessResult Wait();

 private:
  int pid_ = -1;
  std::string outPath_, errPath_;
};

}  // namespace yanzhou::testing
