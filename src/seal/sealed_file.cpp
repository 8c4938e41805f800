#include "seal/sealed_file.h"

#include <algorithm>
#include <cstring>

#include "platform/little_endian.h"

namespace yanzhou::seal {
namespace {

std::uint32_t GetUint32(const std::uint8_t* at) {
  return static_cast<std::uint32_t>(platform::GetInt32(at));
}

void PutUint32(std::uint8_t* at, std::uint32_t value) {
  platform::PutInt32(at, static_cast<std::int32_t>(value));
}

bool WithinBounds(const Argon2Cost& cost) {
  return cost.lanes >= 1 && cost.lanes <= kMostLanes && cost.passes >= 1 &&
         cost.passes <= kMostPasses && cost.memoryKiB >= 8 * cost.lanes &&
         cost.memoryKiB <= kMostMemoryKiB;
}

SecretBytes KeyFor(const SecretBytes& passphrase, const SealedHeader& header) {
  return DeriveArgon2id({passphrase.Bytes(), header.salt, {}, {}}, header.cost, kAeadKeySize);
}

std::size_t PayloadSize(const ResultFileBytes& files) {
  return 12 + files.data.size() + files.encode.size() + files.select.size();
}

// The three files one after the other, each after its length, written at `at`.
void PutPayload(const ResultFileBytes& files, std::uint8_t* at) {
  for (const auto* part : {&files.data, &files.encode, &files.select}) {
    PutUint32(at, static_cast<std::uint32_t>(part->size()));
    if (!part->empty()) std::memcpy(at + 4, part->data(), part->size());
    at += 4 + part->size();
  }
}

// A file of the header and room for a payload of `payloadSize` bytes and the tag, and the
// sealing of that payload where it stands.
std::vector<std::uint8_t> FileFor(const SealedHeader& header, std::size_t payloadSize) {
  const auto headerBytes = header.Bytes();
  std::vector<std::uint8_t> file(kSealedHeaderSize + payloadSize + kAeadTagSize);
  std::memcpy(file.data(), headerBytes.data(), headerBytes.size());
  return file;
}

void SealInPlace(std::vector<std::uint8_t>& file, const SealedHeader& header,
                 const SecretBytes& key) {
  const std::span<std::uint8_t> all(file);
  AeadSealInPlace(key, header.nonce, all.first(kSealedHeaderSize),
                  all.subspan(kSealedHeaderSize, file.size() - kSealedHeaderSize - kAeadTagSize),
                  all.last<kAeadTagSize>());
}

// Where each part lies in a payload: nothing when the lengths do not add up to it exactly.
struct PartPlaces {
  std::size_t dataSize, encodeAt, encodeSize, selectAt, selectSize;
};

std::optional<PartPlaces> PlacesIn(std::span<const std::uint8_t> payload) {
  std::size_t at = 0;
  std::size_t places[6] = {};
  for (int part = 0; part < 3; ++part) {
    if (payload.size() - at < 4) return std::nullopt;
    const std::uint32_t length = GetUint32(payload.data() + at);
    at += 4;
    if (length > payload.size() - at) return std::nullopt;
    places[2 * part] = at;
    places[2 * part + 1] = length;
    at += length;
  }
  if (at != payload.size()) return std::nullopt;
  return PartPlaces{places[1], places[2], places[3], places[4], places[5]};
}

// The three files out of a payload. Data.dat's bytes stay in the buffer they were decrypted
// into, moved to its front; what else it held is wiped.
ResultFileBytes SplitPayload(std::vector<std::uint8_t>&& payload, const PartPlaces& places) {
  ResultFileBytes files;
  const auto partAt = [&](std::size_t at, std::size_t size) {
    return std::vector<std::uint8_t>(payload.begin() + std::ptrdiff_t(at),
                                     payload.begin() + std::ptrdiff_t(at + size));
  };
  files.encode = partAt(places.encodeAt, places.encodeSize);
  files.select = partAt(places.selectAt, places.selectSize);
  if (places.dataSize != 0) std::memmove(payload.data(), payload.data() + 4, places.dataSize);
  WipeBytes(payload.data() + places.dataSize, payload.size() - places.dataSize);
  payload.resize(places.dataSize);
  files.data = std::move(payload);
  return files;
}

}  // namespace

std::array<std::uint8_t, kSealedHeaderSize> SealedHeader::Bytes() const {
  std::array<std::uint8_t, kSealedHeaderSize> bytes{};
  std::memcpy(bytes.data(), kSealedMagic.data(), kSealedMagic.size());
  bytes[8] = static_cast<std::uint8_t>(version);
  bytes[9] = static_cast<std::uint8_t>(version >> 8);
  PutUint32(bytes.data() + 10, cost.memoryKiB);
  PutUint32(bytes.data() + 14, cost.passes);
  PutUint32(bytes.data() + 18, cost.lanes);
  std::memcpy(bytes.data() + 22, salt.data(), kSaltSize);
  std::memcpy(bytes.data() + 22 + kSaltSize, nonce.data(), kAeadNonceSize);
  return bytes;
}

std::variant<SealedHeader, NotOpened> ReadSealedHeader(std::span<const std::uint8_t> file) {
  if (file.size() < kSealedHeaderSize ||
      !std::equal(kSealedMagic.begin(), kSealedMagic.end(), file.begin())) {
    return NotOpened{};
  }
  const std::uint8_t* at = file.data() + kSealedMagic.size();
  SealedHeader header;
  header.version = static_cast<std::uint16_t>(at[0] | (at[1] << 8));
  if (header.version != kSealedVersion) return NotOpened{header.version};
  header.cost = {GetUint32(at + 2), GetUint32(at + 6), GetUint32(at + 10)};
  if (!WithinBounds(header.cost)) return NotOpened{};
  at += 14;
  std::copy(at, at + kSaltSize, header.salt.begin());
  std::copy(at + kSaltSize, at + kSaltSize + kAeadNonceSize, header.nonce.begin());
  return header;
}

std::vector<std::uint8_t> SealPayload(const SealedHeader& header, const SecretBytes& key,
                                      std::span<const std::uint8_t> payload) {
  std::vector<std::uint8_t> file = FileFor(header, payload.size());
  if (!payload.empty())
    std::memcpy(file.data() + kSealedHeaderSize, payload.data(), payload.size());
  SealInPlace(file, header, key);
  return file;
}

// The payload is put straight into the file and encrypted where it stands: one buffer, and
// no plain copy of the files left in memory.
std::vector<std::uint8_t> SealFilesWithKey(const ResultFileBytes& files, const SealedHeader& header,
                                           const SecretBytes& key) {
  std::vector<std::uint8_t> file = FileFor(header, PayloadSize(files));
  PutPayload(files, file.data() + kSealedHeaderSize);
  SealInPlace(file, header, key);
  return file;
}

std::vector<std::uint8_t> SealResultFiles(const ResultFileBytes& files,
                                          const SecretBytes& passphrase, const Argon2Cost& cost) {
  SealedHeader header;
  header.cost = cost;
  FillRandom(header.salt);
  FillRandom(header.nonce);
  return SealFilesWithKey(files, header, KeyFor(passphrase, header));
}

std::variant<ResultFileBytes, NotOpened> OpenWithKey(std::span<const std::uint8_t> file,
                                                     const SealedHeader& header,
                                                     const SecretBytes& key) {
  if (file.size() < kSealedHeaderSize + kAeadTagSize) return NotOpened{};
  std::optional<std::vector<std::uint8_t>> payload =
      AeadOpen(key, header.nonce, file.first(kSealedHeaderSize), file.subspan(kSealedHeaderSize));
  if (!payload) return NotOpened{};

  // Only the program, with the passphrase, wrote what follows; it is still checked whole.
  const std::optional<PartPlaces> places = PlacesIn(*payload);
  if (!places) {
    WipeBytes(payload->data(), payload->size());
    return NotOpened{};
  }
  return SplitPayload(std::move(*payload), *places);
}

std::variant<ResultFileBytes, NotOpened> OpenSealedFile(std::span<const std::uint8_t> file,
                                                        const SecretBytes& passphrase) {
  if (file.size() > kMostSealedFileSize) return NotOpened{};
  auto read = ReadSealedHeader(file);
  if (const NotOpened* refused = std::get_if<NotOpened>(&read)) return *refused;
  const SealedHeader& header = std::get<SealedHeader>(read);
  // A file too short to hold a tag is refused without the cost of a key.
  if (file.size() < kSealedHeaderSize + kAeadTagSize) return NotOpened{};
  return OpenWithKey(file, header, KeyFor(passphrase, header));
}

}  // namespace yanzhou::seal
