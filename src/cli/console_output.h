#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace yanzhou::cli {

// Standard output and standard error take UTF-8 text; on a console the platform shows it
// as Unicode.
void WriteOut(std::string_view utf8);
void WriteError(std::string_view utf8);
bool ErrorIsTerminal();

// Standard input as bytes.
bool ReadAllInput(std::string& bytes);

// The words after the program's name, in UTF-8.
std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace yanzhou::cli
