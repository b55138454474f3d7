// Tile kernels of the transposes in AVX2 registers (run only where the
// processor has AVX2; chosen at run time): 4 x 4 sub-blocks of complex
// single values (one 64-bit lane per value) and 2 x 2 sub-blocks of double
// complex values (one 128-bit half per value), transposed with lane
// shuffles.
#include <immintrin.h>

#include "numera/fft/plane/transpose_tiles.hpp"

#include <cstring>

#pragma GCC target("avx2")

namespace numera_fft {
namespace isa_avx2 {

namespace {

struct FloatBlock {
  static constexpr std::ptrdiff_t B = 4;
  static inline void load(const float *a, std::ptrdiff_t lda, __m256d c[4]) {
    for (int k = 0; k < 4; ++k) c[k] = _mm256_loadu_pd(reinterpret_cast<const double *>(a + k * lda));
  }
  // Stores the transpose of the sub-block whose columns are c[0..3].
  static inline void store(float *b, std::ptrdiff_t ldb, const __m256d c[4]) {
    const __m256d t0 = _mm256_unpacklo_pd(c[0], c[1]), t1 = _mm256_unpackhi_pd(c[0], c[1]);
    const __m256d t2 = _mm256_unpacklo_pd(c[2], c[3]), t3 = _mm256_unpackhi_pd(c[2], c[3]);
    _mm256_storeu_pd(reinterpret_cast<double *>(b), _mm256_permute2f128_pd(t0, t2, 0x20));
    _mm256_storeu_pd(reinterpret_cast<double *>(b + ldb), _mm256_permute2f128_pd(t1, t3, 0x20));
    _mm256_storeu_pd(reinterpret_cast<double *>(b + 2 * ldb), _mm256_permute2f128_pd(t0, t2, 0x31));
    _mm256_storeu_pd(reinterpret_cast<double *>(b + 3 * ldb), _mm256_permute2f128_pd(t1, t3, 0x31));
  }
  static inline void move(const float *a, std::ptrdiff_t lda, float *b, std::ptrdiff_t ldb) {
    __m256d c[4];
    load(a, lda, c);
    store(b, ldb, c);
  }
  static inline void swap(float *a, std::ptrdiff_t lda, float *b, std::ptrdiff_t ldb) {
    __m256d x[4], y[4];
    load(a, lda, x);
    load(b, ldb, y);
    store(a, lda, y);
    store(b, ldb, x);
  }
  static inline void diagonal(float *a, std::ptrdiff_t lda) {
    __m256d c[4];
    load(a, lda, c);
    store(a, lda, c);
  }
};

struct DoubleBlock {
  static constexpr std::ptrdiff_t B = 2;
  static inline void load(const double *a, std::ptrdiff_t lda, __m256d &c0, __m256d &c1) {
    c0 = _mm256_loadu_pd(a);
    c1 = _mm256_loadu_pd(a + lda);
  }
  static inline void store(double *b, std::ptrdiff_t ldb, __m256d c0, __m256d c1) {
    _mm256_storeu_pd(b, _mm256_permute2f128_pd(c0, c1, 0x20));
    _mm256_storeu_pd(b + ldb, _mm256_permute2f128_pd(c0, c1, 0x31));
  }
  static inline void move(const double *a, std::ptrdiff_t lda, double *b, std::ptrdiff_t ldb) {
    __m256d c0, c1;
    load(a, lda, c0, c1);
    store(b, ldb, c0, c1);
  }
  static inline void swap(double *a, std::ptrdiff_t lda, double *b, std::ptrdiff_t ldb) {
    __m256d x0, x1, y0, y1;
    load(a, lda, x0, x1);
    load(b, ldb, y0, y1);
    store(a, lda, y0, y1);
    store(b, ldb, x0, x1);
  }
  static inline void diagonal(double *a, std::ptrdiff_t lda) {
    __m256d c0, c1;
    load(a, lda, c0, c1);
    store(a, lda, c0, c1);
  }
};

}  // namespace

#include "numera/fft/plane/transpose_tile_loops.inc"

}  // namespace isa_avx2
}  // namespace numera_fft
