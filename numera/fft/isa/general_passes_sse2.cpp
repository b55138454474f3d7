// The O(p^2) loops of the general odd-prime passes in SSE2 vectors
// (every x86-64 processor).
#include "numera/fft/complex/general_pass_levels.hpp"

#include <cstring>

#include "numera/fft/isa/level_sse2.hpp"

namespace numera_fft {
namespace isa_sse2 {

#include "numera/fft/complex/general_pass_per_level.inc"

}  // namespace isa_sse2
}  // namespace numera_fft
