#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace yanzhou::seal {

// Starts libgcrypt once for the whole process: checks its version and sets up the secure
// memory that passphrases and keys live in. Safe to call from any thread, any number of times.
// Throws std::runtime_error when the library is older than the program needs.
void StartCryptoLibrary();

// Overwrites bytes in a way the compiler may not drop, for copies outside secure memory.
void WipeBytes(void* bytes, std::size_t size) noexcept;

// Bytes that must not outlive their use nor reach the swap: a passphrase or a key. They live
// in libgcrypt's secure memory, which is wiped when it is given back; their one owner frees
// them on every way out.
class SecretBytes {
 public:
  SecretBytes() = default;
  // `size` zero bytes. Throws std::bad_alloc when no memory, secure or not, is left.
  explicit SecretBytes(std::size_t size);
  SecretBytes(SecretBytes&& other) noexcept;
  SecretBytes& operator=(SecretBytes&& other) noexcept;
  SecretBytes(const SecretBytes&) = delete;
  SecretBytes& operator=(const SecretBytes&) = delete;
  ~SecretBytes();

  static SecretBytes CopyOf(std::span<const std::uint8_t> bytes);

  std::uint8_t* data() { return bytes_; }
  const std::uint8_t* data() const { return bytes_; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::span<const std::uint8_t> Bytes() const { return {bytes_, size_}; }

 private:
  std::uint8_t* bytes_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace yanzhou::seal
