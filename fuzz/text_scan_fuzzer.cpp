// libFuzzer target: any UTF-16 text is scanned as the encryption scans it and must give what
// the literal scan gives, never writing past the counted length.

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "scan_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (const auto failure = yanzhou::fuzzing::CheckScanInput({data, size})) {
    std::fprintf(stderr, "text_scan: %s\n", failure->c_str());
    std::abort();
  }
  return 0;
}
