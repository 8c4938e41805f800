// libFuzzer target: any bytes, split into the three files of a result folder, go through the
// real decryption worker and must give what the plain reading gives.

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "folder_input.h"
#include "scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static yanzhou::fuzzing::ScratchFolder folder;
  if (const auto failure = yanzhou::fuzzing::CheckFolderInput({data, size}, folder)) {
    std::fprintf(stderr, "read_folder: %s\n", failure->c_str());
    std::abort();
  }
  return 0;
}
