#pragma once

#include <string>

namespace yanzhou::testing {

// Puts a link to the folder `target` at `at`, as another user would put one in place of a
// folder the program has just made: a symbolic link on POSIX, a junction on Windows. False
// where the platform (or Wine) cannot make one.
bool MakeFolderLink(const std::string& target, const std::string& at);

// The same, and when no link was made, `whyNot` says what the system answered, so that a
// test skipped for it says why. Throws std::runtime_error when the folder for a junction
// cannot even be made: that is a broken test, not a platform without links.
bool MakeFolderLink(const std::string& target, const std::string& at, std::string& whyNot);

}  // namespace yanzhou::testing
