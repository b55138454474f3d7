// Tile kernels of the transposes in SSE2 registers: 2 x 2 sub-blocks of
// complex single values (one 64-bit lane per value), single double complex
// values (one register each).
#include <emmintrin.h>

#include "numera/fft/plane/transpose_tiles.hpp"

#include <cstring>

namespace numera_fft {
namespace isa_sse2 {

namespace {

struct FloatBlock {
  static constexpr std::ptrdiff_t B = 2;
  static inline void load(const float *a, std::ptrdiff_t lda, __m128d &c0, __m128d &c1) {
    c0 = _mm_loadu_pd(reinterpret_cast<const double *>(a));
    c1 = _mm_loadu_pd(reinterpret_cast<const double *>(a + lda));
  }
  // Stores the transpose of the sub-block whose columns are c0, c1.
  static inline void store(float *b, std::ptrdiff_t ldb, __m128d c0, __m128d c1) {
    _mm_storeu_pd(reinterpret_cast<double *>(b), _mm_unpacklo_pd(c0, c1));
    _mm_storeu_pd(reinterpret_cast<double *>(b + ldb), _mm_unpackhi_pd(c0, c1));
  }
  static inline void move(const float *a, std::ptrdiff_t lda, float *b, std::ptrdiff_t ldb) {
    __m128d c0, c1;
    load(a, lda, c0, c1);
    store(b, ldb, c0, c1);
  }
  static inline void swap(float *a, std::ptrdiff_t lda, float *b, std::ptrdiff_t ldb) {
    __m128d x0, x1, y0, y1;
    load(a, lda, x0, x1);
    load(b, ldb, y0, y1);
    store(a, lda, y0, y1);
    store(b, ldb, x0, x1);
  }
  static inline void diagonal(float *a, std::ptrdiff_t lda) {
    __m128d c0, c1;
    load(a, lda, c0, c1);
    store(a, lda, c0, c1);
  }
};

struct DoubleBlock {
  static constexpr std::ptrdiff_t B = 1;
  static inline void move(const double *a, std::ptrdiff_t, double *b, std::ptrdiff_t) {
    _mm_storeu_pd(b, _mm_loadu_pd(a));
  }
  static inline void swap(double *a, std::ptrdiff_t, double *b, std::ptrdiff_t) {
    const __m128d x = _mm_loadu_pd(a), y = _mm_loadu_pd(b);
    _mm_storeu_pd(a, y);
    _mm_storeu_pd(b, x);
  }
  static inline void diagonal(double *, std::ptrdiff_t) {}
};

}  // namespace

#include "numera/fft/plane/transpose_tile_loops.inc"

}  // namespace isa_sse2
}  // namespace numera_fft
