/*
 * Gives tests scoped changes to their surroundings, undone by destructors, and whole-file reads
 * and writes that throw on failure. The destructors that touch the file system use error codes,
 * since an exception leaving a destructor would end the program.
 */
#include "support/temp_folder.h"

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "platform/code_page.h"
#include "platform/paths.h"

namespace yanzhou::testing {

TempFolder::TempFolder() {
  std::random_device entropy;
  const auto base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto candidate = base / ("yanzhou-test-" + std::to_string(entropy()));
    // False means the name is already taken, so another number is tried; other errors throw.
    if (std::filesystem::create_directory(candidate)) {
      path_ = candidate.string();
      return;
    }
  }
  throw std::runtime_error("cannot make a temporary folder");
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // A test may have taken rights away from the folder; without them its entries could not be
  // removed.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::operator/(std::string_view name) const {
  return platform::JoinPath(path_, name);
}

ScopedCurrentDirectory::ScopedCurrentDirectory(const std::string& path)
    : previous_(std::filesystem::current_path()) {
  std::filesystem::current_path(path);
}

ScopedCurrentDirectory::~ScopedCurrentDirectory() {
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
}

ScopedCodePage::ScopedCodePage(int codePage) {
  platform::SetSystemAnsiCodePage(codePage);
}
ScopedCodePage::~ScopedCodePage() {
  // Goes to 0, not to the page set before, so pins do not nest.
  platform::SetSystemAnsiCodePage(0);
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path);
  std::ostringstream bytes;
  // An empty file sets failbit on the string stream here; str() still gives the empty string.
  bytes << file.rdbuf();
  return bytes.str();
}

void WriteFileBytes(const std::string& path, std::string_view bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!file) throw std::runtime_error("cannot write " + path);
}

}  // namespace yanzhou::testing
