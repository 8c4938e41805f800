#pragma once

#include <string>

namespace yanzhou::testing {

// Puts a link to the folder `target` at `at`, as another user would put one in place of a
// folder the program has just made: a symbolic link on POSIX, a junction on Windows. False
// where the platform (or Wine) cannot make one.
bool MakeFolderLink(const std::string& target, const std::string& at);

}  // namespace yanzhou::testing
