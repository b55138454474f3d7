// Serial tile kernels of the transposes (internal): the element moves of one
// rectangular tile, one in-place diagonal block and one block exchange, for
// complex single and double data.  Leading dimensions count reals, element
// (i, j) (0-based) of a complex matrix starts at real 2*i + j*ld, and are
// used with their sign.  The kernels move raw bits (loads, shuffles and
// stores, no arithmetic), so every instruction-set level gives the same
// bytes; the widest level the processor runs is chosen once at run time.
#ifndef NUMERA_FFT_TRANSPOSE_TILES_HPP
#define NUMERA_FFT_TRANSPOSE_TILES_HPP

#include <xmmintrin.h>

#include <cstddef>

namespace numera_fft {

template <typename R> struct TileKernels {
  // b(j, i) = a(i, j) for the m x n matrix a.
  void (*move)(std::ptrdiff_t m, std::ptrdiff_t n, const R *a, std::ptrdiff_t lda, R *b, std::ptrdiff_t ldb);
  // a(r, c) trades places with b(c, r) for the m1 x m2 block a.
  void (*swap)(std::ptrdiff_t m1, std::ptrdiff_t m2, R *a, std::ptrdiff_t lda, R *b, std::ptrdiff_t ldb);
  // In-place transpose of the n x n block a.
  void (*diagonal)(std::ptrdiff_t n, R *a, std::ptrdiff_t lda);
};

// The kernels of the widest level this processor runs.
const TileKernels<float> &tile_kernels_float();
const TileKernels<double> &tile_kernels_double();
template <typename R> const TileKernels<R> &tile_kernels();
template <> inline const TileKernels<float> &tile_kernels<float>() { return tile_kernels_float(); }
template <> inline const TileKernels<double> &tile_kernels<double>() { return tile_kernels_double(); }

// Asks for `count` runs of `bytes` bytes, ld reals apart, from a ahead of
// their use: runs far apart are not found in time by the hardware streams.
template <typename R>
inline void prefetch_runs(const R *a, std::ptrdiff_t ld, std::ptrdiff_t count, std::ptrdiff_t bytes) {
  for (std::ptrdiff_t g = 0; g < count; ++g) {
    const char *run = reinterpret_cast<const char *>(a + g * ld);
    for (std::ptrdiff_t off = 0; off < bytes; off += 64) _mm_prefetch(run + off, _MM_HINT_T0);
  }
}

// The same for the h x w complex tile at a (columns ld reals apart).
template <typename R> inline void prefetch_tile(std::ptrdiff_t h, std::ptrdiff_t w, const R *a, std::ptrdiff_t ld) {
  prefetch_runs(a, ld, w, h * 2 * static_cast<std::ptrdiff_t>(sizeof(R)));
}

// Whether runs ld reals apart lie a multiple of 4 KiB apart: their lines
// then fall into a few cache sets, and moves that walk across the runs find
// them evicted again and again (the square pass's tile exchange and the
// 3-D lines a plane apart go through dense copies there).
template <typename R> inline bool runs_share_sets(std::ptrdiff_t ld) {
  return ((ld < 0 ? -ld : ld) * static_cast<std::ptrdiff_t>(sizeof(R))) % 4096 == 0;
}

// Per-level sets (the AVX2 and AVX-512 sets are only called where the
// processor has them).
namespace isa_sse2 {
extern const TileKernels<float> tiles_float;
extern const TileKernels<double> tiles_double;
}  // namespace isa_sse2
namespace isa_avx2 {
extern const TileKernels<float> tiles_float;
extern const TileKernels<double> tiles_double;
}  // namespace isa_avx2
namespace isa_avx512 {
extern const TileKernels<float> tiles_float;
extern const TileKernels<double> tiles_double;
}  // namespace isa_avx512

}  // namespace numera_fft

#endif
