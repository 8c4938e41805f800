#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "seal/secret_bytes.h"

namespace yanzhou::seal {

// The cost of one Argon2id derivation.
struct Argon2Cost {
  std::uint32_t memoryKiB = 0;
  std::uint32_t passes = 0;
  std::uint32_t lanes = 0;
};

// What Argon2id mixes together; `secret` and `associated` are empty for a passphrase seal.
struct Argon2Inputs {
  std::span<const std::uint8_t> password;
  std::span<const std::uint8_t> salt;
  std::span<const std::uint8_t> secret;
  std::span<const std::uint8_t> associated;
};

// Argon2id (RFC 9106): `tagLength` bytes into secure memory. Throws std::runtime_error with
// libgcrypt's reason when it cannot (memory above all); never with any input in it.
SecretBytes DeriveArgon2id(const Argon2Inputs& inputs, const Argon2Cost& cost,
                           std::size_t tagLength);

inline constexpr std::size_t kAeadKeySize = 32;
inline constexpr std::size_t kAeadNonceSize = 12;
inline constexpr std::size_t kAeadTagSize = 16;

// ChaCha20-Poly1305 (RFC 8439): the ciphertext followed by its 16-byte tag.
std::vector<std::uint8_t> AeadSeal(const SecretBytes& key, std::span<const std::uint8_t> nonce,
                                   std::span<const std::uint8_t> associated,
                                   std::span<const std::uint8_t> plain);

// The same in place: `text` becomes its ciphertext, so no copy of the plain bytes is left
// behind; `tag` receives the 16-byte tag.
void AeadSealInPlace(const SecretBytes& key, std::span<const std::uint8_t> nonce,
                     std::span<const std::uint8_t> associated, std::span<std::uint8_t> text,
                     std::span<std::uint8_t, kAeadTagSize> tag);

// The plain bytes, or nothing when the tag does not match: then no byte of them leaves here.
std::optional<std::vector<std::uint8_t>> AeadOpen(const SecretBytes& key,
                                                  std::span<const std::uint8_t> nonce,
                                                  std::span<const std::uint8_t> associated,
                                                  std::span<const std::uint8_t> sealed);

// Bytes from the system's strong random generator, for salts and nonces.
void FillRandom(std::span<std::uint8_t> bytes);

}  // namespace yanzhou::seal
