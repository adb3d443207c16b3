// libFuzzer target: the headless runner's input scripts (see fuzz/README.md).
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_harness.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)playScriptInput({reinterpret_cast<const char*>(data), size});
  return 0;
}
