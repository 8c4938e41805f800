#pragma once

#include <string>
#include <string_view>

namespace yanzhou::platform {

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// Every path of the program is a folder followed by the separator and a fixed name.
// Nothing is normalised: a folder that already ends in a separator gets a second one.
inline std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string path;
  path.reserve(folder.size() + 1 + name.size());
  path.append(folder);
  path.push_back(kPathSeparator);
  path.append(name);
  return path;
}

// The process's current directory. Throws IoError when it cannot be read.
std::string CurrentDirectory();

}  // namespace yanzhou::platform
