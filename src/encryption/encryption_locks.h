#pragma once

#include <mutex>

namespace yanzhou {

// Shared by every encryption and by nothing else. A run holds EncryptRunLock throughout;
// inside it EncryptDataLock while it names the result folder and writes the files, and
// inside that EncryptEncodeLock around Encode.dat, then EncryptSelectLock around Select.dat.
struct EncryptionLocks {
  std::mutex EncryptRunLock;
  std::mutex EncryptDataLock;
  std::mutex EncryptEncodeLock;
  std::mutex EncryptSelectLock;
};

}  // namespace yanzhou
