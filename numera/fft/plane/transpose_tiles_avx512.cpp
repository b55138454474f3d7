// Tile kernels of the transposes in AVX-512 registers (run only where the
// processor has AVX-512F; chosen at run time): 8 x 8 sub-blocks of complex
// single values (one 64-bit lane per value) and 4 x 4 sub-blocks of double
// complex values (one 128-bit lane per value).  Each column of a sub-block
// is one 64-byte register, so every load and store covers a whole cache
// line when the columns are aligned; lane shuffles do the transpose.
// GCC 12 warns about the undefined source vector inside its own AVX-512
// permute intrinsics.
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>

#include "numera/fft/plane/transpose_tiles.hpp"

#include <cstring>

#pragma GCC target("avx512f")

namespace numera_fft {
namespace isa_avx512 {

namespace {

struct FloatBlock {
  static constexpr std::ptrdiff_t B = 8;
  static inline void load(const float *a, std::ptrdiff_t lda, __m512d c[8]) {
    for (int k = 0; k < 8; ++k) c[k] = _mm512_loadu_pd(reinterpret_cast<const double *>(a + k * lda));
  }
  // Stores the transpose of the sub-block whose columns are c[0..7].
  static inline void store(float *b, std::ptrdiff_t ldb, const __m512d c[8]) {
    const __m512i lo = _mm512_setr_epi64(0, 1, 8, 9, 4, 5, 12, 13);
    const __m512i hi = _mm512_setr_epi64(2, 3, 10, 11, 6, 7, 14, 15);
    const __m512i low_halves = _mm512_setr_epi64(0, 1, 2, 3, 8, 9, 10, 11);
    const __m512i high_halves = _mm512_setr_epi64(4, 5, 6, 7, 12, 13, 14, 15);
    __m512d t[8], u[8];
    for (int k = 0; k < 8; k += 2) {
      t[k] = _mm512_unpacklo_pd(c[k], c[k + 1]);      // c_k[0], c_k+1[0], c_k[2], c_k+1[2], ...
      t[k + 1] = _mm512_unpackhi_pd(c[k], c[k + 1]);  // c_k[1], c_k+1[1], c_k[3], c_k+1[3], ...
    }
    for (int q = 0; q < 8; q += 4) {
      u[q] = _mm512_permutex2var_pd(t[q], lo, t[q + 2]);      // element 0 | 4 of columns q..q+3
      u[q + 1] = _mm512_permutex2var_pd(t[q], hi, t[q + 2]);  // element 2 | 6
      u[q + 2] = _mm512_permutex2var_pd(t[q + 1], lo, t[q + 3]);  // element 1 | 5
      u[q + 3] = _mm512_permutex2var_pd(t[q + 1], hi, t[q + 3]);  // element 3 | 7
    }
    // Row r of the sub-block (column r of b) from the quarter rows of u.
    const int from[8] = {0, 2, 1, 3, 0, 2, 1, 3};
    for (int r = 0; r < 8; ++r) {
      const __m512i sel = r < 4 ? low_halves : high_halves;
      _mm512_storeu_pd(reinterpret_cast<double *>(b + r * ldb), _mm512_permutex2var_pd(u[from[r]], sel, u[4 + from[r]]));
    }
  }
  static inline void move(const float *a, std::ptrdiff_t lda, float *b, std::ptrdiff_t ldb) {
    __m512d c[8];
    load(a, lda, c);
    store(b, ldb, c);
  }
  static inline void swap(float *a, std::ptrdiff_t lda, float *b, std::ptrdiff_t ldb) {
    __m512d x[8], y[8];
    load(a, lda, x);
    load(b, ldb, y);
    store(a, lda, y);
    store(b, ldb, x);
  }
  static inline void diagonal(float *a, std::ptrdiff_t lda) {
    __m512d c[8];
    load(a, lda, c);
    store(a, lda, c);
  }
};

struct DoubleBlock {
  static constexpr std::ptrdiff_t B = 4;
  static inline void load(const double *a, std::ptrdiff_t lda, __m512d c[4]) {
    for (int k = 0; k < 4; ++k) c[k] = _mm512_loadu_pd(a + k * lda);
  }
  static inline void store(double *b, std::ptrdiff_t ldb, const __m512d c[4]) {
    const __m512d t0 = _mm512_shuffle_f64x2(c[0], c[1], _MM_SHUFFLE(1, 0, 1, 0));
    const __m512d t1 = _mm512_shuffle_f64x2(c[0], c[1], _MM_SHUFFLE(3, 2, 3, 2));
    const __m512d t2 = _mm512_shuffle_f64x2(c[2], c[3], _MM_SHUFFLE(1, 0, 1, 0));
    const __m512d t3 = _mm512_shuffle_f64x2(c[2], c[3], _MM_SHUFFLE(3, 2, 3, 2));
    _mm512_storeu_pd(b, _mm512_shuffle_f64x2(t0, t2, _MM_SHUFFLE(2, 0, 2, 0)));
    _mm512_storeu_pd(b + ldb, _mm512_shuffle_f64x2(t0, t2, _MM_SHUFFLE(3, 1, 3, 1)));
    _mm512_storeu_pd(b + 2 * ldb, _mm512_shuffle_f64x2(t1, t3, _MM_SHUFFLE(2, 0, 2, 0)));
    _mm512_storeu_pd(b + 3 * ldb, _mm512_shuffle_f64x2(t1, t3, _MM_SHUFFLE(3, 1, 3, 1)));
  }
  static inline void move(const double *a, std::ptrdiff_t lda, double *b, std::ptrdiff_t ldb) {
    __m512d c[4];
    load(a, lda, c);
    store(b, ldb, c);
  }
  static inline void swap(double *a, std::ptrdiff_t lda, double *b, std::ptrdiff_t ldb) {
    __m512d x[4], y[4];
    load(a, lda, x);
    load(b, ldb, y);
    store(a, lda, y);
    store(b, ldb, x);
  }
  static inline void diagonal(double *a, std::ptrdiff_t lda) {
    __m512d c[4];
    load(a, lda, c);
    store(a, lda, c);
  }
};

}  // namespace

#include "numera/fft/plane/transpose_tile_loops.inc"

}  // namespace isa_avx512
}  // namespace numera_fft
