// libFuzzer target: scene files (see fuzz/README.md).
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_harness.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)loadSceneInput({reinterpret_cast<const char*>(data), size});
  return 0;
}
