// Runs the fuzz target on a fixed number of seeded random inputs (for builds without
// libFuzzer): mostly catalogue-like characters, now and then any byte.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
  const long count = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 100000;
  const unsigned seed = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 1;
  std::mt19937 random(seed);
  const std::string alphabet = "a,\"\r\n b\"\",";
  std::uniform_int_distribution<int> length(0, 96);
  std::uniform_int_distribution<int> pick(0, static_cast<int>(alphabet.size()) - 1);
  std::uniform_int_distribution<int> anyByte(0, 255);
  std::uniform_int_distribution<int> percent(0, 99);
  std::vector<std::uint8_t> input;
  for (long n = 0; n < count; ++n) {
    input.resize(static_cast<std::size_t>(length(random)));
    for (auto& b : input)
      b = static_cast<std::uint8_t>(
          percent(random) < 5 ? anyByte(random) : alphabet[static_cast<std::size_t>(pick(random))]);
    LLVMFuzzerTestOneInput(input.data(), input.size());
  }
  std::printf("%ld inputs split without a fault (seed %u)\n", count, seed);
  return 0;
}
