// What a passphrase seal costs for the longest text an encryption takes (100000 units): the
// key's derivation at the program's own cost, and the sealing and opening beyond it.

#include <benchmark/benchmark.h>

#include <array>
#include <variant>
#include <vector>

#include "resultfolder/result_folder.h"
#include "seal/sealed_file.h"

namespace {

using namespace yanzhou;

// The three files of a 100000-unit text at their real sizes.
const ResultFileBytes& LongestFiles() {
  static const ResultFileBytes files = [] {
    ResultFileBytes made;
    made.data.assign(kMostDataRecords * TDataRecord::kSize, 0x5a);
    made.encode.assign(kCodeTableSize * kCodeNumberRecordSize, 0xa5);
    made.select.assign(TSelectRecord::kSize, 1);
    return made;
  }();
  return files;
}

seal::SecretBytes Key() {
  seal::SecretBytes key(seal::kAeadKeySize);
  seal::FillRandom({key.data(), key.size()});
  return key;
}

void DeriveKey(benchmark::State& state) {
  const auto passphrase =
      seal::SecretBytes::CopyOf({reinterpret_cast<const std::uint8_t*>("p"), 1});
  std::array<std::uint8_t, seal::kSaltSize> salt{};
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        seal::DeriveArgon2id({passphrase.Bytes(), salt, {}, {}}, seal::kSealCost, 32).data());
  }
}
BENCHMARK(DeriveKey)->Unit(benchmark::kMillisecond)->Iterations(5);

// Beyond the key: the payload put together, encrypted and authenticated, the header added.
void SealBeyondKey(benchmark::State& state) {
  const seal::SecretBytes key = Key();
  const seal::SealedHeader header;
  for (auto _ : state) {
    benchmark::DoNotOptimize(seal::SealFilesWithKey(LongestFiles(), header, key).data());
  }
}
BENCHMARK(SealBeyondKey)->Unit(benchmark::kMillisecond);

// Beyond the key: the tag checked, the plain bytes split into the three files.
void OpenBeyondKey(benchmark::State& state) {
  const seal::SecretBytes key = Key();
  const seal::SealedHeader header;
  const auto file = seal::SealFilesWithKey(LongestFiles(), header, key);
  for (auto _ : state) {
    auto opened = seal::OpenWithKey(file, header, key);
    if (!std::holds_alternative<ResultFileBytes>(opened)) state.SkipWithError("did not open");
  }
}
BENCHMARK(OpenBeyondKey)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
