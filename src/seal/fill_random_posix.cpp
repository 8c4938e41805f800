#include <gcrypt.h>

#include "seal/seal_crypto.h"
#include "seal/secret_bytes.h"

namespace yanzhou::seal {

// libgcrypt's strong generator draws from the kernel's (getrandom).
void FillRandom(std::span<std::uint8_t> bytes) {
  StartCryptoLibrary();
  gcry_randomize(bytes.data(), bytes.size(), GCRY_STRONG_RANDOM);
}

}  // namespace yanzhou::seal
