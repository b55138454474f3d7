// Shared by the tests that compare the instruction-set levels bit for bit:
// the levels this processor runs, and reproducible test data.
#ifndef NUMERA_TESTS_FFT_SIMD_LEVELS_SUPPORT_HPP
#define NUMERA_TESTS_FFT_SIMD_LEVELS_SUPPORT_HPP

#include <cstddef>
#include <vector>

#include "numera/fft/isa/levels.hpp"

namespace simd_levels {

using numera_fft::Level;

// Every level from `first` up to the one the processor was found to run.
inline std::vector<Level> levels(Level first = Level::sse2) {
  std::vector<Level> v;
  for (int l = static_cast<int>(first); l <= static_cast<int>(numera_fft::detected_level()); ++l)
    v.push_back(static_cast<Level>(l));
  return v;
}

// count values in [-1, 1) from a small linear congruential generator.
template <typename R> std::vector<R> data(std::size_t count, unsigned seed) {
  std::vector<R> v(count);
  unsigned s = seed * 2654435761u + 12345u;
  for (auto &x : v) {
    s = s * 1103515245u + 12345u;
    x = static_cast<R>(static_cast<int>(s >> 8) - (1 << 23)) / static_cast<R>(1 << 23);
  }
  return v;
}

}  // namespace simd_levels

#endif
