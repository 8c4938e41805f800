#include "seal/secret_bytes.h"

#include <gcrypt.h>

#include <cstring>
#include <mutex>
#include <new>
#include <stdexcept>
#include <utility>

namespace yanzhou::seal {
namespace {

// Argon2id and ChaCha20-Poly1305 came with 1.10.
constexpr const char* kLeastVersion = "1.10.0";
// Enough for a few passphrases and keys at once; libgcrypt rounds it up to a page.
constexpr int kSecureMemoryBytes = 64 * 1024;

}  // namespace

void StartCryptoLibrary() {
  static std::once_flag started;
  static bool versionOk = false;
  std::call_once(started, [] {
    if (gcry_check_version(kLeastVersion) == nullptr) return;
    // A system that will not lock memory still runs the program; libgcrypt's warning about it
    // would only mix into the program's own output.
    gcry_control(GCRYCTL_SUSPEND_SECMEM_WARN);
    gcry_control(GCRYCTL_INIT_SECMEM, kSecureMemoryBytes, 0);
    gcry_control(GCRYCTL_RESUME_SECMEM_WARN);
    gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
    versionOk = true;
  });
  if (!versionOk) {
    throw std::runtime_error(std::string("libgcrypt ") + kLeastVersion + " or later is needed");
  }
}

void WipeBytes(void* bytes, std::size_t size) noexcept {
  volatile auto* at = static_cast<volatile std::uint8_t*>(bytes);
  for (std::size_t i = 0; i < size; ++i) at[i] = 0;
}

SecretBytes::SecretBytes(std::size_t size) : size_(size) {
  if (size == 0) return;
  StartCryptoLibrary();
  // Secure memory first; when its pool is used up, ordinary memory that is wiped when freed.
  void* memory = gcry_malloc_secure(size);
  if (memory == nullptr) throw std::bad_alloc();
  std::memset(memory, 0, size);
  bytes_ = static_cast<std::uint8_t*>(memory);
}

SecretBytes::SecretBytes(SecretBytes&& other) noexcept
    : bytes_(std::exchange(other.bytes_, nullptr)), size_(std::exchange(other.size_, 0)) {}

SecretBytes& SecretBytes::operator=(SecretBytes&& other) noexcept {
  if (this != &other) {
    SecretBytes old(std::move(*this));
    bytes_ = std::exchange(other.bytes_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

SecretBytes::~SecretBytes() {
  if (bytes_ == nullptr) return;
  WipeBytes(bytes_, size_);
  gcry_free(bytes_);
}

SecretBytes SecretBytes::CopyOf(std::span<const std::uint8_t> bytes) {
  SecretBytes copy(bytes.size());
  if (!bytes.empty()) std::memcpy(copy.data(), bytes.data(), bytes.size());
  return copy;
}

}  // namespace yanzhou::seal
