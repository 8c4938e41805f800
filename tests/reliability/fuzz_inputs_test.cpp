// The fuzz targets' checks on every seed of their corpus and on every input that ever made a
// target fail, in every build and under every sanitizer, so a fault once found stays found.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "folder_input.h"
#include "scan_input.h"
#include "scratch_folder.h"

namespace yanzhou {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> Bytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

// The inputs for one target, from the seed corpus and from the failures found.
std::vector<fs::path> InputsFor(const std::string& target) {
  std::vector<fs::path> inputs;
  for (const fs::path& folder :
       {fs::path(YANZHOU_FUZZ_SEEDS) / target, fs::path(YANZHOU_FUZZ_FAILURES) / target}) {
    if (!fs::is_directory(folder)) continue;
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.is_regular_file() && !entry.path().filename().string().starts_with(".")) {
        inputs.push_back(entry.path());
      }
    }
  }
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

TEST(FuzzInputs, EveryResultFolderInputDecryptsAsThePlainReadingSays) {
  fuzzing::ScratchFolder folder;
  const auto inputs = InputsFor("read_folder");
  EXPECT_FALSE(inputs.empty());
  for (const fs::path& input : inputs) {
    const auto failure = fuzzing::CheckFolderInput(Bytes(input), folder);
    EXPECT_FALSE(failure) << input.filename() << ": " << *failure;
  }
}

TEST(FuzzInputs, EveryTextInputScansAsTheLiteralScan) {
  const auto inputs = InputsFor("text_scan");
  EXPECT_FALSE(inputs.empty());
  for (const fs::path& input : inputs) {
    const auto failure = fuzzing::CheckScanInput(Bytes(input));
    EXPECT_FALSE(failure) << input.filename() << ": " << *failure;
  }
}

}  // namespace
}  // namespace yanzhou
