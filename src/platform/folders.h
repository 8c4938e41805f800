#pragma once

#include <string>
#include <system_error>

namespace yanzhou::platform {

bool FolderExists(const std::string& path);

enum class FolderCreation { Created, AlreadyThere, Failed };

// Creates one folder level; the parent must exist. AlreadyThere when anything, folder or
// file, has that name already, which makes the creation an atomic claim of the name.
FolderCreation CreateFolder(const std::string& path, std::error_code& error);

// Makes sure a folder exists, creating it (one level) when nothing has its name. Another
// program that makes it at the same moment is as good as making it here.
bool EnsureFolder(const std::string& path, std::error_code& error);

// The number of folders directly inside `path`, hidden ones included. Throws IoError.
int CountSubfolders(const std::string& path);

}  // namespace yanzhou::platform
