// The libFuzzer program of one entry of FuzzEntries.h, chosen at build time
// by VKRFUZZ_ENTRY. A broken contract is reported on standard error and ends
// the process like a crash, so the fuzzer keeps the input.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzEntries.h"

#ifndef VKRFUZZ_ENTRY
#error "VKRFUZZ_ENTRY names the entry function of this target"
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string broken = vkrfuzz::VKRFUZZ_ENTRY(data, size);
  if (!broken.empty()) {
    std::fprintf(stderr, "broken contract: %s\n", broken.c_str());
    std::abort();
  }
  return 0;
}
