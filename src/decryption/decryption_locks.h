#pragma once

#include <mutex>

namespace yanzhou {

// Shared by every decryption and by nothing else; a decryption holds at most one at a time.
struct DecryptionLocks {
  std::mutex DecryptSelectLock;
  std::mutex DecryptDataLock;
  std::mutex DecryptEncodeLock;
};

}  // namespace yanzhou
