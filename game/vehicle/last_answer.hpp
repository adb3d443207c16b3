#pragma once
// The last answer of a pure function of floats, kept with the bit patterns of the arguments it
// came from. The car's components run the same trigonometry every frame, mostly on arguments
// that did not change (a held wheel, a pedal at rest, a car at top speed): asked again with the
// same bits, this gives the kept answer, which is exactly what computing it again would give.
#include <array>
#include <bit>
#include <cstdint>

template <class Answer, std::size_t N>
class LastAnswer {
 public:
  template <class Compute>
  const Answer& operator()(const std::array<float, N>& args, Compute compute) {
    std::array<std::uint32_t, N> bits;
    for (std::size_t i = 0; i < N; ++i)
      bits[i] = std::bit_cast<std::uint32_t>(args[i]);
    if (!known_ || bits != bits_) {
      answer_ = compute();
      bits_ = bits;
      known_ = true;
    }
    return answer_;
  }

 private:
  Answer answer_{};
  std::array<std::uint32_t, N> bits_{};
  bool known_ = false;
};
