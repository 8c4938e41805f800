#include "seal/sealed_folder.h"

#include <filesystem>
#include <string_view>

#include "platform/paths.h"
#include "platform/record_file.h"
#include "resultfolder/result_folder.h"
#include "seal/sealed_file.h"

namespace yanzhou::seal {
namespace {

// Anything at all by that name, a link that leads nowhere too. Paths are UTF-8 everywhere
// in the program, so they reach the file system through char8_t.
bool SomethingAt(const std::string& path) {
  const std::u8string utf8(path.begin(), path.end());
  std::error_code error;
  const auto status = std::filesystem::symlink_status(std::filesystem::path(utf8), error);
  return !error && status.type() != std::filesystem::file_type::not_found;
}

}  // namespace

std::string SealedFilePath(const std::string& folder) {
  return platform::JoinPath(folder, kSealedFileName);
}

bool IsSealedFolder(const std::string& folder) {
  return SomethingAt(SealedFilePath(folder));
}

bool HoldsPlainFile(const std::string& folder) {
  for (const std::string_view name : {kDataFileName, kEncodeFileName, kSelectFileName}) {
    if (SomethingAt(platform::JoinPath(folder, name))) return true;
  }
  return false;
}

std::vector<std::uint8_t> ReadSealedFile(const std::string& path) {
  platform::RecordFileReader file(path);
  std::vector<std::uint8_t> bytes(kMostSealedFileSize + 1);
  bytes.resize(file.ReadRecords(bytes, 1));
  return bytes;
}

}  // namespace yanzhou::seal
