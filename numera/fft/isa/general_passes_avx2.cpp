// The O(p^2) loops of the general odd-prime passes in AVX2 vectors
// (run only where the processor has AVX2; chosen at run time).
#include "numera/fft/complex/general_pass_levels.hpp"

#include <cstring>

// GCC 12's AVX2 gathers start from a deliberately undefined vector, which
// -Wmaybe-uninitialized reports at every use; the warning is about the
// compiler's own header, not this code.
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "numera/fft/isa/level_avx2.hpp"

namespace numera_fft {
namespace isa_avx2 {

#include "numera/fft/complex/general_pass_per_level.inc"

}  // namespace isa_avx2
}  // namespace numera_fft
