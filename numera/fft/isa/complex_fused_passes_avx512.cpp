// The fused radix-2 ... 5 complex passes in AVX-512 vectors (run only
// where the processor has AVX-512F; chosen at run time).
#include "numera/fft/complex/complex_fused_passes.hpp"

#include "numera/fft/isa/level_avx512.hpp"
#include "numera/fft/isa/simd_lanes.hpp"
#include "numera/fft/complex/complex_simd_passes.hpp"
#include "numera/fft/complex/complex_fused_passes_simd.inc"

namespace numera_fft {
namespace isa_avx512 {

#include "numera/fft/complex/complex_fused_passes_per_level.inc"

}  // namespace isa_avx512
}  // namespace numera_fft
