// The batched-lines engine in AVX-512 vectors (run only where the
// processor has AVX-512F; chosen at run time).
#include "numera/fft/plane/batched_lines.hpp"

#include <cstring>
#include <type_traits>

#include "numera/fft/isa/level_avx512.hpp"
// AVX-512F brings FMA, and the auto-vectoriser turns the one-line
// (scalar) stages into fused multiply-add-subtract rotations, which
// -ffp-contract=off does not stop.  Every product and sum here must stay
// separate, and the vectors are written out by hand anyway, so the
// auto-vectoriser is off in this file.
#pragma GCC optimize("no-tree-vectorize")
#include "numera/fft/isa/simd_lanes.hpp"
#include "numera/fft/complex/complex_simd_passes.hpp"

namespace numera_fft {
namespace isa_avx512 {

#include "numera/fft/plane/batched_lines_engine.hpp"

template <typename R, bool Fwd>
bool batched_lines(long n, long count, R *a, std::ptrdiff_t ls, std::ptrdiff_t es, const R *tw,
                   const int *factors, R *work, std::ptrdiff_t work_reals) {
  return BatchedLines<Lanes<R>, Fwd>::run(n, count, a, ls, es, tw, factors, work, work_reals);
}

}  // namespace isa_avx512
}  // namespace numera_fft

NUMERA_BATCHED_INSTANTIATE(isa_avx512)
