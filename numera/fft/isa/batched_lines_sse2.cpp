// The batched-lines engine in SSE2 vectors (every x86-64 processor) and
// one line at a time (the level the others are tested against).
#include "numera/fft/plane/batched_lines.hpp"

#include <cstring>
#include <type_traits>

#include "numera/fft/isa/level_sse2.hpp"
#include "numera/fft/isa/simd_lanes.hpp"
#include "numera/fft/isa/level_scalar.hpp"
#include "numera/fft/complex/complex_simd_passes.hpp"

namespace numera_fft {
namespace isa_sse2 {

#include "numera/fft/plane/batched_lines_engine.hpp"

template <typename R, bool Fwd>
bool batched_lines(long n, long count, R *a, std::ptrdiff_t ls, std::ptrdiff_t es, const R *tw,
                   const int *factors, R *work, std::ptrdiff_t work_reals) {
  return BatchedLines<Lanes<R>, Fwd>::run(n, count, a, ls, es, tw, factors, work, work_reals);
}

}  // namespace isa_sse2

namespace isa_scalar {

template <typename R, bool Fwd>
bool batched_lines(long n, long count, R *a, std::ptrdiff_t ls, std::ptrdiff_t es, const R *tw,
                   const int *factors, R *work, std::ptrdiff_t work_reals) {
  return isa_sse2::BatchedLines<Lanes<R>, Fwd>::run(n, count, a, ls, es, tw, factors, work, work_reals);
}

}  // namespace isa_scalar
}  // namespace numera_fft

NUMERA_BATCHED_INSTANTIATE(isa_sse2)
NUMERA_BATCHED_INSTANTIATE(isa_scalar)
