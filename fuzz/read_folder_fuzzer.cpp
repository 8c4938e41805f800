// libFuzzer target: any bytes, split into the three files of a result folder, go through the
// real decryption worker and must give what the plain reading gives.

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "folder_input.h"
#include "scratch_folder.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
#define YANZHOU_FUZZ_ASAN 1
#endif
#endif

namespace {

// Many inputs end in a thrown error (a missing or unreadable file). A throw leaves behind the
// frames that AddressSanitizer keeps aside for each call to catch uses after return; it frees
// only those deeper than the next call that takes one. Those left at shallower calls piled up
// run after run until taking a frame cost more than all else (half of the time after half a
// minute). Told here, between inputs, it frees all that the inputs before left behind; its
// look through every frame costs a few inputs' time, hence not for every input.
void FreeFramesLeftByThrows() {
#ifdef YANZHOU_FUZZ_ASAN
  static unsigned inputs = 0;
  if (++inputs % 64 == 0) __asan_handle_no_return();
#endif
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FreeFramesLeftByThrows();
  static yanzhou::fuzzing::ScratchFolder folder;
  if (const auto failure = yanzhou::fuzzing::CheckFolderInput({data, size}, folder)) {
    std::fprintf(stderr, "read_folder: %s\n", failure->c_str());
    std::abort();
  }
  return 0;
}
