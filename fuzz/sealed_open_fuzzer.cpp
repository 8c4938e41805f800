// libFuzzer target: any bytes as Sealed.dat. The header reader and everything before the tag
// check take them as they are; the tag check and the payload's splitting take them sealed
// under a fixed key, so that what follows a matching tag is reached too. Deriving a key is
// libgcrypt's and costs what the header asks: it runs only for the cheapest headers.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <variant>

#include "seal/sealed_file.h"

namespace {

using yanzhou::ResultFileBytes;
namespace seal = yanzhou::seal;

// A cost this low derives in microseconds; anything dearer is opened with the fixed key.
constexpr std::uint64_t kCheapestWork = 64;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "sealed_open: %s\n", what);
  std::abort();
}

const seal::SecretBytes& FixedKey() {
  static const seal::SecretBytes key = [] {
    seal::SecretBytes bytes(seal::kAeadKeySize);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes.data()[i] = std::uint8_t(i * 7 + 1);
    return bytes;
  }();
  return key;
}

const seal::SecretBytes& Passphrase() {
  static const seal::SecretBytes passphrase =
      seal::SecretBytes::CopyOf({reinterpret_cast<const std::uint8_t*>("fuzz"), 4});
  return passphrase;
}

// The input after its header, sealed under the fixed key: it opens exactly when it splits into
// three parts, and then the parts are its own bytes.
void CheckSealedPayload(const seal::SealedHeader& header, std::span<const std::uint8_t> input) {
  const auto payload = input.subspan(seal::kSealedHeaderSize);
  const auto file = seal::SealPayload(header, FixedKey(), payload);
  const auto opened = seal::OpenWithKey(file, header, FixedKey());
  if (const auto* files = std::get_if<ResultFileBytes>(&opened)) {
    const std::size_t total = 12 + files->data.size() + files->encode.size() + files->select.size();
    if (total != payload.size()) Fail("the parts opened do not add up to the payload");
  }
  auto changed = file;
  changed.back() ^= 1;
  if (std::holds_alternative<ResultFileBytes>(seal::OpenWithKey(changed, header, FixedKey()))) {
    Fail("a changed tag was taken");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  const auto header = seal::ReadSealedHeader(input);
  const auto* read = std::get_if<seal::SealedHeader>(&header);
  if (read == nullptr) {
    if (std::holds_alternative<ResultFileBytes>(seal::OpenSealedFile(input, Passphrase()))) {
      Fail("a file with no valid header opened");
    }
    return 0;
  }
  if (read->cost.memoryKiB > seal::kMostMemoryKiB || read->cost.passes > seal::kMostPasses) {
    Fail("a header out of bounds was taken");
  }
  // The file as it is, with the fixed key: a forged tag never matches.
  if (std::holds_alternative<ResultFileBytes>(seal::OpenWithKey(input, *read, FixedKey()))) {
    Fail("a file not sealed by the program opened");
  }
  if (std::uint64_t{read->cost.memoryKiB} * read->cost.passes <= kCheapestWork) {
    (void)seal::OpenSealedFile(input, Passphrase());
  }
  CheckSealedPayload(*read, input);
  return 0;
}
