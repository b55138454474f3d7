// The batched-lines engine in AVX2 vectors (run only where the processor
// has AVX2; chosen at run time).
#include "numera/fft/plane/batched_lines.hpp"

#include <cstring>
#include <type_traits>

#include "numera/fft/isa/level_avx2.hpp"
#include "numera/fft/isa/simd_lanes.hpp"
#include "numera/fft/complex/complex_simd_passes.hpp"

namespace numera_fft {
namespace isa_avx2 {

#include "numera/fft/plane/batched_lines_engine.hpp"

template <typename R, bool Fwd>
bool batched_lines(long n, long count, R *a, std::ptrdiff_t ls, std::ptrdiff_t es, const R *tw,
                   const int *factors, R *work, std::ptrdiff_t work_reals) {
  return BatchedLines<Lanes<R>, Fwd>::run(n, count, a, ls, es, tw, factors, work, work_reals);
}

}  // namespace isa_avx2
}  // namespace numera_fft

NUMERA_BATCHED_INSTANTIATE(isa_avx2)
