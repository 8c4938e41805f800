#pragma once

#include <stdexcept>
#include <string>

namespace yanzhou::platform {

// A file or folder operation that failed: what was done, on which path, and the system's reason.
class IoError : public std::runtime_error {
 public:
  IoError(const std::string& action, const std::string& path, const std::string& reason)
      : std::runtime_error(action + " " + path + ": " + reason), path_(path) {}

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// The system's text for an error number.
std::string SystemErrorText(int errorNumber);

}  // namespace yanzhou::platform
