// The fused radix-2 ... 5 complex passes in AVX-512 vectors (run only
// where the processor has AVX-512F; chosen at run time).
// GCC 12's AVX-512 intrinsics start from a deliberately undefined vector,
// which -Wuninitialized reports at every use; the warning is about the
// compiler's own header, not this code.
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>

#include "numera/fft/complex/complex_fused_passes.hpp"

#pragma GCC target("avx512f")
#define NUMERA_SIMD_NS isa_avx512
#define NUMERA_SIMD_LEVEL 3
#include "numera/fft/isa/simd_lanes.hpp"
#include "numera/fft/complex/complex_simd_passes.hpp"
#include "numera/fft/complex/complex_fused_passes_simd.inc"

namespace numera_fft {
namespace isa_avx512 {

#include "numera/fft/complex/complex_fused_passes_dispatch.inc"

}  // namespace isa_avx512
}  // namespace numera_fft
