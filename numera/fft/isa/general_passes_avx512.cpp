// The O(p^2) loops of the general odd-prime passes in AVX-512 vectors
// (run only where the processor has AVX-512F; chosen at run time).
#include "numera/fft/complex/general_pass_levels.hpp"

#include <cstring>

#include "numera/fft/isa/level_avx512.hpp"

namespace numera_fft {
namespace isa_avx512 {

#include "numera/fft/complex/general_pass_per_level.inc"

}  // namespace isa_avx512
}  // namespace numera_fft
