// The fused radix-2 ... 5 complex passes in AVX2 vectors (run only where
// the processor has AVX2; chosen at run time).
#include "numera/fft/complex/complex_fused_passes.hpp"

#include "numera/fft/isa/level_avx2.hpp"
#include "numera/fft/isa/simd_lanes.hpp"
#include "numera/fft/complex/complex_simd_passes.hpp"
#include "numera/fft/complex/complex_fused_passes_simd.inc"

namespace numera_fft {
namespace isa_avx2 {

#include "numera/fft/complex/complex_fused_passes_per_level.inc"

}  // namespace isa_avx2
}  // namespace numera_fft
