// Run-time choice of the instruction set of the vectorised FFT passes.
#include "numera/fft/isa/simd_dispatch.hpp"

namespace numera_fft {

Isa detected_isa() {
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f")) return Isa::avx512;
  if (__builtin_cpu_supports("avx2")) return Isa::avx2;
  return Isa::sse2;
}

}  // namespace numera_fft
