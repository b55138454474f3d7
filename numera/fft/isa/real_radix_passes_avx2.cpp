// The inner loops of the real radix-2 ... 5 passes in AVX2 vectors (run
// only where the processor has AVX2; chosen at run time).
#include "numera/fft/real/real_simd.hpp"

#include "numera/fft/isa/level_avx2.hpp"
#include "numera/fft/isa/simd_lanes.hpp"
#include "numera/fft/real/real_simd_passes.hpp"

namespace numera_fft {
namespace isa_avx2 {

#include "numera/fft/real/real_radix_per_level.inc"

}  // namespace isa_avx2
}  // namespace numera_fft
