#include <windows.h>
// windows.h first: bcrypt.h needs its types.
#include <bcrypt.h>

#include <algorithm>
#include <stdexcept>

#include "seal/seal_crypto.h"

namespace yanzhou::seal {

// The system's generator, not libgcrypt's: on Windows libgcrypt gathers its own entropy by
// polling disks, the registry's performance data and process lists, which is slow, opens
// devices the program has no business with, and writes notes of its own to standard error.
void FillRandom(std::span<std::uint8_t> bytes) {
  // One call takes at most a ULONG's worth; a salt or a nonce is a few bytes.
  while (!bytes.empty()) {
    const auto size = static_cast<ULONG>(std::min<std::size_t>(bytes.size(), 1u << 20));
    if (!BCRYPT_SUCCESS(
            BCryptGenRandom(nullptr, bytes.data(), size, BCRYPT_USE_SYSTEM_PREFERRED_RNG))) {
      throw std::runtime_error("the system's random generator failed");
    }
    bytes = bytes.subspan(size);
  }
}

}  // namespace yanzhou::seal
