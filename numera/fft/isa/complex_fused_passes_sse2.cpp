// The fused radix-2 ... 5 complex passes in SSE2 vectors (every x86-64
// processor) and one value at a time.
#include "numera/fft/complex/complex_fused_passes.hpp"

#include "numera/fft/isa/level_sse2.hpp"
#include "numera/fft/isa/simd_lanes.hpp"
#include "numera/fft/isa/level_scalar.hpp"
#include "numera/fft/complex/complex_simd_passes.hpp"
#include "numera/fft/complex/complex_fused_passes_simd.inc"

namespace numera_fft {
namespace isa_sse2 {

#include "numera/fft/complex/complex_fused_passes_per_level.inc"

}  // namespace isa_sse2

namespace isa_scalar {

using isa_sse2::fused_block;

#include "numera/fft/complex/complex_fused_passes_per_level.inc"

}  // namespace isa_scalar
}  // namespace numera_fft
