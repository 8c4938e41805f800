#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "resultfolder/result_folder.h"
#include "seal/seal_crypto.h"
#include "seal/secret_bytes.h"

namespace yanzhou::seal {

// A sealed result folder holds this one file instead of the three.
inline constexpr std::string_view kSealedFileName = "Sealed.dat";

inline constexpr std::array<std::uint8_t, 8> kSealedMagic = {'Y', 'Z', 'S',  'E',
                                                             'A', 'L', '\r', '\n'};
inline constexpr std::uint16_t kSealedVersion = 1;
inline constexpr std::size_t kSaltSize = 16;
// magic, version, memory KiB, passes, lanes, salt, nonce
inline constexpr std::size_t kSealedHeaderSize = 8 + 2 + 4 + 4 + 4 + kSaltSize + kAeadNonceSize;

// What a new seal costs: 64 MiB and passes enough for about half a second here.
inline constexpr Argon2Cost kSealCost{64 * 1024, 3, 1};

// The most a file may ask for before anything is derived: a changed header must not make the
// program take gigabytes or minutes. Argon2 itself wants 8 KiB for each lane at least.
inline constexpr std::uint32_t kMostMemoryKiB = 1024 * 1024;
inline constexpr std::uint32_t kMostPasses = 32;
inline constexpr std::uint32_t kMostLanes = 16;

// No folder the program writes holds more: the three files at their largest, their lengths
// and the tag.
inline constexpr std::size_t kMostSealedFileSize =
    kSealedHeaderSize + 3 * 4 + kMostDataRecords * TDataRecord::kSize +
    kCodeTableSize * kCodeNumberRecordSize + TSelectRecord::kSize + kAeadTagSize;

struct SealedHeader {
  std::uint16_t version = kSealedVersion;
  Argon2Cost cost;
  std::array<std::uint8_t, kSaltSize> salt{};
  std::array<std::uint8_t, kAeadNonceSize> nonce{};

  std::array<std::uint8_t, kSealedHeaderSize> Bytes() const;
};

// Why a file did not open. Everything but a newer format is one and the same refusal: a wrong
// passphrase and a changed or cut file cannot be told apart, by design.
struct NotOpened {
  std::optional<std::uint16_t> newerVersion;  // the file's own version, when it is not ours
};

// The header of a sealed file, checked: magic, version and bounded costs. Nothing derived.
std::variant<SealedHeader, NotOpened> ReadSealedHeader(std::span<const std::uint8_t> file);

// The whole Sealed.dat for the three files: a new salt and nonce, the key from `passphrase`.
// Throws std::runtime_error when the key cannot be derived.
std::vector<std::uint8_t> SealResultFiles(const ResultFileBytes& files,
                                          const SecretBytes& passphrase, const Argon2Cost& cost);

// The steps of sealing and opening once the key is had, for the fuzz target to reach the
// tag check and what follows it without deriving keys, and for the benchmark to tell what
// sealing costs beyond the key. `payload` is the three files, each
// after its length.
std::vector<std::uint8_t> SealFilesWithKey(const ResultFileBytes& files, const SealedHeader& header,
                                           const SecretBytes& key);
std::vector<std::uint8_t> SealPayload(const SealedHeader& header, const SecretBytes& key,
                                      std::span<const std::uint8_t> payload);
std::variant<ResultFileBytes, NotOpened> OpenWithKey(std::span<const std::uint8_t> file,
                                                     const SealedHeader& header,
                                                     const SecretBytes& key);

// The three files back, only once the tag has matched.
std::variant<ResultFileBytes, NotOpened> OpenSealedFile(std::span<const std::uint8_t> file,
                                                        const SecretBytes& passphrase);

}  // namespace yanzhou::seal
