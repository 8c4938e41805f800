/*
 * Derives keys with Argon2id and seals or opens bytes with ChaCha20-Poly1305, both through
 * libgcrypt. Each derivation or cipher operation starts the library first, then works on a handle
 * of its own that is closed when the call ends, also by an exception. Sealing and opening share
 * one setup step, so key, nonce and associated data go in alike on both sides. Library errors are
 * thrown, while input that is too short or fails its tag comes back as an empty optional.
 */
#include "seal/seal_crypto.h"

#include <gcrypt.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace yanzhou::seal {
namespace {

// Zero is libgcrypt's success code. The message is built from the caller's fixed words and the
// library's reason alone, so no key or text gets into it.
void Check(gcry_error_t error, const char* what) {
  if (error != 0) throw std::runtime_error(std::string(what) + ": " + gcry_strerror(error));
}

struct KdfCloser {
  void operator()(gcry_kdf_hd_t handle) const { gcry_kdf_close(handle); }
};
using KdfHandle = std::unique_ptr<std::remove_pointer_t<gcry_kdf_hd_t>, KdfCloser>;

struct CipherCloser {
  void operator()(gcry_cipher_hd_t handle) const { gcry_cipher_close(handle); }
};
using CipherHandle = std::unique_ptr<std::remove_pointer_t<gcry_cipher_hd_t>, CipherCloser>;

// libgcrypt takes a null pointer for an empty input.
const void* OrNull(std::span<const std::uint8_t> bytes) {
  // An empty span may still carry a non-null pointer, so emptiness is decided by size.
  return bytes.empty() ? nullptr : bytes.data();
}

// A cipher keyed and with its nonce and associated data given, ready for the text.
CipherHandle OpenAead(const SecretBytes& key, std::span<const std::uint8_t> nonce,
                      std::span<const std::uint8_t> associated) {
  StartCryptoLibrary();
  // A wrong size is the caller's mistake, hence a different exception type from the library
  // failures that Check reports.
  if (key.size() != kAeadKeySize || nonce.size() != kAeadNonceSize) {
    throw std::invalid_argument("ChaCha20-Poly1305 takes a 32-byte key and a 12-byte nonce");
  }
  gcry_cipher_hd_t raw = nullptr;
  // GCRY_CIPHER_SECURE keeps the cipher's context, which holds key material, in secure memory.
  Check(gcry_cipher_open(&raw, GCRY_CIPHER_CHACHA20, GCRY_CIPHER_MODE_POLY1305, GCRY_CIPHER_SECURE),
        "cannot open ChaCha20-Poly1305");
  CipherHandle cipher(raw);
  // The order matters: the nonce needs a key in place, and the tag takes in the associated data
  // ahead of any ciphertext.
  Check(gcry_cipher_setkey(cipher.get(), key.data(), key.size()), "cannot set the key");
  Check(gcry_cipher_setiv(cipher.get(), nonce.data(), nonce.size()), "cannot set the nonce");
  Check(gcry_cipher_authenticate(cipher.get(), OrNull(associated), associated.size()),
        "cannot take the associated data");
  return cipher;
}

}  // namespace

SecretBytes DeriveArgon2id(const Argon2Inputs& inputs, const Argon2Cost& cost,
                           std::size_t tagLength) {
  StartCryptoLibrary();
  // libgcrypt expects tag length, passes, memory, lanes, which is not the field order of
  // Argon2Cost. A 32-byte tag with 65536 KiB, 3 passes and 4 lanes gives {32, 3, 65536, 4}.
  const unsigned long parameters[4] = {static_cast<unsigned long>(tagLength), cost.passes,
                                       cost.memoryKiB, cost.lanes};
  gcry_kdf_hd_t raw = nullptr;
  Check(gcry_kdf_open(&raw, GCRY_KDF_ARGON2, GCRY_KDF_ARGON2ID, parameters, 4,
                      OrNull(inputs.password), inputs.password.size(), OrNull(inputs.salt),
                      inputs.salt.size(), OrNull(inputs.secret), inputs.secret.size(),
                      OrNull(inputs.associated), inputs.associated.size()),
        "cannot start Argon2id");
  const KdfHandle kdf(raw);
  // No thread pool is handed over: the lanes are filled one after the other on this thread,
  // which is the worker's own.
  Check(gcry_kdf_compute(kdf.get(), nullptr), "Argon2id failed");
  SecretBytes tag(tagLength);
  Check(gcry_kdf_final(kdf.get(), tag.size(), tag.data()), "Argon2id failed");
  return tag;
}

// A nonce must not be used twice with the same key, and nothing here checks that; it is up to the
// caller.
void AeadSealInPlace(const SecretBytes& key, std::span<const std::uint8_t> nonce,
                     std::span<const std::uint8_t> associated, std::span<std::uint8_t> text,
                     std::span<std::uint8_t, kAeadTagSize> tag) {
  const CipherHandle cipher = OpenAead(key, nonce, associated);
  // Marks the next call as the last one with text, so it has to come before the encryption, which
  // takes the whole text at once.
  Check(gcry_cipher_final(cipher.get()), "cannot end the text");
  // No input: libgcrypt encrypts the output buffer where it is.
  Check(gcry_cipher_encrypt(cipher.get(), text.data(), text.size(), nullptr, 0), "cannot encrypt");
  // The tag covers the ciphertext, so it can be fetched only after encrypting.
  Check(gcry_cipher_gettag(cipher.get(), tag.data(), tag.size()), "cannot make the tag");
}

std::vector<std::uint8_t> AeadSeal(const SecretBytes& key, std::span<const std::uint8_t> nonce,
                                   std::span<const std::uint8_t> associated,
                                   std::span<const std::uint8_t> plain) {
  std::vector<std::uint8_t> sealed(plain.begin(), plain.end());
  sealed.resize(plain.size() + kAeadTagSize);
  // Taken after the resize, which may move the buffer. For 100 plain bytes, 0 to 99 become
  // ciphertext and 100 to 115 the tag.
  const std::span<std::uint8_t> all(sealed);
  AeadSealInPlace(key, nonce, associated, all.first(plain.size()),
                  all.subspan(plain.size()).first<kAeadTagSize>());
  return sealed;
}

std::optional<std::vector<std::uint8_t>> AeadOpen(const SecretBytes& key,
                                                  std::span<const std::uint8_t> nonce,
                                                  std::span<const std::uint8_t> associated,
                                                  std::span<const std::uint8_t> sealed) {
  // Without this check the subtraction below would wrap around. Exactly 16 bytes is valid: a
  // matching tag then gives an empty vector, not an empty optional.
  if (sealed.size() < kAeadTagSize) return std::nullopt;
  const std::size_t textSize = sealed.size() - kAeadTagSize;
  const CipherHandle cipher = OpenAead(key, nonce, associated);
  std::vector<std::uint8_t> plain(textSize);
  Check(gcry_cipher_final(cipher.get()), "cannot end the text");
  Check(gcry_cipher_decrypt(cipher.get(), plain.data(), textSize, OrNull(sealed.first(textSize)),
                            textSize),
        "cannot decrypt");
  // The tag is over the ciphertext, so the bytes exist before it is checked; unless it
  // matches they are wiped here and never handed out.
  if (gcry_cipher_checktag(cipher.get(), sealed.data() + textSize, kAeadTagSize) != 0) {
    WipeBytes(plain.data(), plain.size());
    return std::nullopt;
  }
  return plain;
}

}  // namespace yanzhou::seal
