// The inner loops of the real radix-2 ... 5 passes in SSE2 vectors (every
// x86-64 processor) and one value at a time (the reference the vector
// forms are tested against).
#include "numera/fft/real/real_simd.hpp"

#include "numera/fft/isa/level_sse2.hpp"
#include "numera/fft/isa/simd_lanes.hpp"
#include "numera/fft/isa/level_scalar.hpp"
#include "numera/fft/real/real_simd_passes.hpp"

namespace numera_fft {
namespace isa_sse2 {

#include "numera/fft/real/real_radix_per_level.inc"

}  // namespace isa_sse2

namespace isa_scalar {

template <typename R> struct Group4Of {
  using G = isa_sse2::Group1<R>;
  using G2 = G;
};
using isa_sse2::general4;
using isa_sse2::radix42;
using isa_sse2::radix44;
using isa_sse2::radix44w;
using isa_sse2::radix53;
using isa_sse2::radix533;
using isa_sse2::radix4_m4;
using isa_sse2::radix3_short_odd;
using isa_sse2::radix4_short_odd;
using isa_sse2::real_backward_pairs;
using isa_sse2::real_forward_pairs;
using isa_sse2::real_groups_m1;

#include "numera/fft/real/real_radix_per_level.inc"

}  // namespace isa_scalar
}  // namespace numera_fft
