// The radix-2 ... 5 complex passes in SSE2 vectors (every x86-64
// processor) and one value at a time (the reference the vector forms are
// tested against).
#include "numera/fft/complex/complex_passes.hpp"

#include "numera/fft/isa/level_sse2.hpp"
#include "numera/fft/isa/simd_lanes.hpp"
#include "numera/fft/isa/level_scalar.hpp"
#include "numera/fft/complex/complex_simd_passes.hpp"

namespace numera_fft {
namespace isa_sse2 {

#include "numera/fft/complex/complex_radix_per_level.inc"

}  // namespace isa_sse2

namespace isa_scalar {

using isa_sse2::Butterfly2;
using isa_sse2::Butterfly3;
using isa_sse2::Butterfly4;
using isa_sse2::Butterfly5;
using isa_sse2::radix_pass;

#include "numera/fft/complex/complex_radix_per_level.inc"

}  // namespace isa_scalar
}  // namespace numera_fft
