// The engine on 100000-code-unit texts of four shapes, each beside the plain algorithm it
// replaces. bench/run_engine_bench.sh prints the speed-ups.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <filesystem>
#include <map>

#include "cipher/chinese_text.h"
#include "cipher/my_secret.h"
#include "decryption/decryption_thread.h"
#include "encryption/encryption_thread.h"
#include "encryption/record_building.h"
#include "encryption/text_scan.h"
#include "platform/code_page.h"
#include "reference/literal_algorithms.h"
#include "resultfolder/result_folder.h"
#include "support/temp_folder.h"
#include "workeroperations/worker_operations.h"

namespace yanzhou {
namespace {

// Both the text length and the size handed to TFindResultObj::Created, so the two must change
// together.
constexpr int kLength = 100000;

// Stands in for the windows: source text comes from memory and most calls do nothing. What it
// keeps is the last decrypted text and a count of progress steps, both public so a benchmark can
// read them.
class QuietOperations : public WorkerOperations {
 public:
  explicit QuietOperations(std::u16string text = {}) : text_(std::move(text)) {}
  std::u16string ReadSourceText() override { return text_; }
  std::vector<std::u16string> ReadSourceLines() override { return SplitSourceLines(text_); }
  void SetSourceReadOnly(bool) override {}
  void ShowDecryptedText(const std::u16string& text) override { shown = text; }
  void SetProgressMaximum(int) override {}
  void SetProgressPosition(int) override {}
  // DoNotOptimize keeps the compiler from dropping the increment, so each progress step still
  // costs a little real work.
  void AdvanceProgress() override { benchmark::DoNotOptimize(++advances); }
  void SetStatus(const std::u16string&) override {}
  void Message(const std::u16string&) override {}
  void MessageWithNumber(const std::u16string&, int) override {}

  std::u16string shown;
  long long advances = 0;

 private:
  std::u16string text_;
};

// The unit must not be empty, or the loop below would never end.
std::u16string Repeat(std::u16string_view unit) {
  std::u16string text;
  while (text.size() < kLength) text += unit;
  // Cuts the last copy short: the 45-unit English sentence is added 2223 times, giving 100035
  // units, and the final 35 go.
  text.resize(kLength);
  return text;
}

// Built on the first call and kept, so the references the benchmarks hold stay valid. The keys 0
// to 3 are the benchmark arguments and must match the order in ShapeName.
const std::map<int, std::u16string>& Shapes() {
  static const std::map<int, std::u16string> shapes = {
      {0, Repeat(u"The quick brown fox jumps over the lazy dog! ")},
      {1,
       [] {
         std::u16string text;
         // 7919 shares no factor with 20902, so the steps visit each unit from 0x4E00 to 0x9FA5
         // once before repeating. For i = 3, 23757 % 20902 is 2855, giving 0x5927. The largest
         // product, 99999 * 7919, still fits a 32-bit int.
         for (int i = 0; i < kLength; ++i) text.push_back(char16_t(0x4E00 + (i * 7919) % 20902));
         return text;
       }()},
      {2, Repeat(u"0123456789")},
      {3, Repeat(u"中\u3000")},
  };
  return shapes;
}

const char* ShapeName(int shape) {
  static const char* const names[] = {"ascii_line", "all_cjk", "all_digits",
                                      "cjk_ideographic_space"};
  // There is no range check here; shape must be 0 to 3.
  return names[shape];
}

const ArrStringCode& Table() {
  static const ArrStringCode code = TMySecret::ArrStaticToDynamic(kBuiltInCodeTables[0]);
  return code;
}

void Scan(benchmark::State& state) {
  const std::u16string& text = Shapes().at(int(state.range(0)));
  // Split before the timed loop, so the scan is measured without the cost of splitting.
  const auto lines = SplitSourceLines(text);
  state.SetLabel(ShapeName(int(state.range(0))));
  for (auto _ : state) {
    QuietOperations operations;
    TFindResultObj found = TFindResultObj::Created(kLength);
    // The CodeLookup is built again in each iteration, so its construction counts towards the
    // scan's time.
    ScanText(lines, CodeLookup(Table()), found, operations);
    benchmark::DoNotOptimize(found.FindArr.data());
  }
}

void LiteralScan(benchmark::State& state) {
  const std::u16string& text = Shapes().at(int(state.range(0)));
  const auto lines = SplitSourceLines(text);
  state.SetLabel(ShapeName(int(state.range(0))));
  for (auto _ : state) {
    // Takes a new result object per iteration, as Scan does, so both timings include creating it.
    TFindResultObj found = TFindResultObj::Created(kLength);
    reference::LiteralScan(lines, Table(), kCodeTableSize, found);
    benchmark::DoNotOptimize(found.FindArr.data());
  }
}

void DynamicCode(benchmark::State& state) {
  const TMySecret secret = TMySecret::Created(0);
  for (auto _ : state) {
    QuietOperations operations;
    benchmark::DoNotOptimize(secret.DynamicCode(operations).data());
  }
}

void LiteralDynamicCode(benchmark::State& state) {
  for (auto _ : state) {
    // The plain algorithm draws its numbers from TMySecret's own generator, passed in as a
    // callback.
    benchmark::DoNotOptimize(reference::LiteralDynamicCode(kCodeTableSize, [] {
                               return TMySecret::GeneratorNumber();
                             }).data());
  }
}

void BuildRecords(benchmark::State& state) {
  const std::u16string& text = Shapes().at(int(state.range(0)));
  state.SetLabel(ShapeName(int(state.range(0))));
  QuietOperations operations;
  TFindResultObj found = TFindResultObj::Created(kLength);
  // The scan, the numbers and the codec are prepared once; only building the records and turning
  // them into bytes is timed.
  ScanText(SplitSourceLines(text), CodeLookup(Table()), found, operations);
  const ArrInteger numbers = TMySecret::Created(0).DynamicCode(operations);
  platform::AnsiCodec codec(936);
  for (auto _ : state) {
    benchmark::DoNotOptimize(DataFileBytes(BuildDataRecords(found, numbers, codec)).data());
  }
}

// One result folder per shape, made once by the real encryption.
const std::string& FolderOf(int shape) {
  static testing::TempFolder root;
  static std::map<int, std::string> folders;
  // Encrypts a shape only when its folder is first asked for. Both decryption benchmarks ask
  // before their timed loops, so encryption never enters their times.
  if (!folders.count(shape)) {
    const auto workspace = CreateTempDir(root.Path()).workspace;
    auto operations = std::make_shared<QuietOperations>(Shapes().at(shape));
    folders[shape] =
        TMyThread::Execute({operations, std::make_shared<EncryptionLocks>(), workspace})
            .resultFolder;
  }
  // A reference into a std::map survives later insertions, so callers may keep it while other
  // shapes are added.
  return folders[shape];
}

void Decrypt(benchmark::State& state) {
  const std::string& folder = FolderOf(int(state.range(0)));
  state.SetLabel(ShapeName(int(state.range(0))));
  for (auto _ : state) {
    // New operations for each iteration, so shown starts empty and holds this run's text.
    auto operations = std::make_shared<QuietOperations>();
    TMyThreadDecode::Execute({operations, std::make_shared<DecryptionLocks>()},
                             FilePathsOf(folder));
    benchmark::DoNotOptimize(operations->shown.data());
  }
}

void LiteralDecrypt(benchmark::State& state) {
  const ResultFilePaths paths = FilePathsOf(FolderOf(int(state.range(0))));
  state.SetLabel(ShapeName(int(state.range(0))));
  platform::AnsiCodec codec(936);
  for (auto _ : state) {
    // The three files are read again in each iteration, so reading them is part of the measured
    // time.
    const auto result = reference::LiteralDecrypt(testing::ReadFileBytes(paths.select),
                                                  testing::ReadFileBytes(paths.encode),
                                                  testing::ReadFileBytes(paths.data), codec);
    benchmark::DoNotOptimize(result.text.data());
  }
}

BENCHMARK(Scan)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
// One fixed iteration per shape replaces the library's habit of repeating until enough time has
// passed.
BENCHMARK(LiteralScan)->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(DynamicCode)->Unit(benchmark::kMillisecond);
BENCHMARK(LiteralDynamicCode)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BuildRecords)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(Decrypt)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(LiteralDecrypt)->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace yanzhou

// Freed memory stays in the process, so that each iteration measures the work and not the
// kernel handing the same pages back and forth: without this, glibc returns the top of the
// heap after every iteration and the page faults of the next one outweigh a fast scan.
int main(int argc, char** argv) {
  mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
  mallopt(M_MMAP_THRESHOLD, 256 * 1024 * 1024);
  // Initialize takes the flags it knows out of argv; whatever remains makes the next line end the
  // program with 1 before a benchmark runs.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
