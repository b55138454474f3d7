// The inner loops of the real radix-2 ... 5 passes in AVX-512 vectors
// (run only where the processor has AVX-512F; chosen at run time).
#include "numera/fft/real/real_simd.hpp"

#include "numera/fft/isa/level_avx512.hpp"
#include "numera/fft/isa/simd_lanes.hpp"
#include "numera/fft/real/real_simd_passes.hpp"

namespace numera_fft {
namespace isa_avx512 {

#include "numera/fft/real/real_radix_per_level.inc"

}  // namespace isa_avx512
}  // namespace numera_fft
