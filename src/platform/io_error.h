#pragma once

#include <stdexcept>
#include <string>

namespace yanzhou::platform {

// A file or folder operation that failed: what was done, on which path, and the system's reason.
class IoError : public std::runtime_error {
 public:
  IoError(const std::string& action, const std::string& path, const std::string& reason)
      : std::runtime_error(action + " " + path + ": " + reason), path_(path), reason_(reason) {}

  const std::string& Path() const { return path_; }
  // Why it failed, in the system's words.
  const std::string& Reason() const { return reason_; }

 private:
  std::string path_;
  std::string reason_;
};

// The system's text for an error number.
std::string SystemErrorText(int errorNumber);

}  // namespace yanzhou::platform
