#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace yanzhou::cli {

// Standard output and standard error take UTF-8 text; on a console the platform shows it
// as Unicode. Writing to standard output gives the system's reason when not all of it could
// be written (a full disk, a closed pipe); standard error is the last resort and has nowhere
// to report to.
std::optional<std::string> WriteOut(std::string_view utf8);
void WriteError(std::string_view utf8);
bool ErrorIsTerminal();

// The input of an encryption as bytes, at most `limit` + 1 of them: a reader stops as soon
// as more than `limit` have come, since no longer input can be encrypted. The system's
// reason when it could not be read.
struct InputBytes {
  std::string bytes;
  std::optional<std::string> failure;
};
InputBytes ReadStandardInput(std::size_t limit);
// The same from a file named by a UTF-8 path. A folder cannot be read; a FIFO is read like
// standard input, once a writer has opened it.
InputBytes ReadInputFile(const std::string& path, std::size_t limit);

// The words after the program's name, in UTF-8.
std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace yanzhou::cli
